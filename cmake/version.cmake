# Writes OUTPUT, a header defining KELTRA_VERSION: VERSION and the commit of
# SOURCE_DIR when it is a git checkout. Run at every build; the header is
# rewritten only when its text changes, so an unchanged version rebuilds
# nothing.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P version.cmake
set(text "${VERSION}")
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
                OUTPUT_VARIABLE commit RESULT_VARIABLE failed
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT failed AND commit)
  set(text "${VERSION} (commit ${commit})")
endif()
set(header "#define KELTRA_VERSION \"${text}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL header)
  file(WRITE "${OUTPUT}" "${header}")
endif()
