# Writes the language reference (Markdown) and the keltra(1) manual page,
# both from the reference the front end prints, so that neither can drift
# from the keywords it accepts.
#   cmake -DKELTRA=... -DSOURCE_DIR=... -DVERSION=... -DMARKDOWN=... -DMANUAL=... -P manual.cmake
execute_process(COMMAND "${KELTRA}" reference OUTPUT_FILE "${MARKDOWN}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "keltra reference failed: ${failed}")
endif()
execute_process(COMMAND awk -f "${SOURCE_DIR}/cmake/md2man.awk" "${MARKDOWN}"
                OUTPUT_VARIABLE language RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot convert the reference into a manual page")
endif()
set(KELTRA_VERSION "${VERSION}")
configure_file("${SOURCE_DIR}/cmake/keltra.1.in" "${MANUAL}" @ONLY)
file(APPEND "${MANUAL}" "${language}")
