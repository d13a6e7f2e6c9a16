# Installation and the Debian package; included at the end of CMakeLists.txt.
#
#   PREFIX/bin/keltra
#   PREFIX/lib/keltra/keltra-rt, keltra-rt.exe   the engines; keltra finds them
#                                                relative to its own location
#   PREFIX/share/man/man1/keltra.1               made from "keltra reference"
#   PREFIX/share/doc/keltra/language.md          the same reference
#   PREFIX/share/bash-completion/completions/keltra
#
# The Windows engine is cross-built in a build of its own
# (scripts/build-windows-engine) and installed from KELTRA_WINDOWS_ENGINE
# when that file is there at install time.
set(KELTRA_VERSION 0.1.0)

# The version text (with the commit) is made at every build; the engine
# carries it as a mark that "keltra --version" reads back.
set(KELTRA_GENERATED ${CMAKE_BINARY_DIR}/generated)
add_custom_target(keltra_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DVERSION=${KELTRA_VERSION}
          -DOUTPUT=${KELTRA_GENERATED}/keltra_version.h -P ${CMAKE_SOURCE_DIR}/cmake/version.cmake
  BYPRODUCTS ${KELTRA_GENERATED}/keltra_version.h
  VERBATIM)
target_sources(keltra-rt PRIVATE ${CMAKE_SOURCE_DIR}/cmake/engine_mark.c)
target_include_directories(keltra-rt PRIVATE ${KELTRA_GENERATED})
add_dependencies(keltra-rt keltra_version)

install(TARGETS keltra-rt RUNTIME DESTINATION lib/keltra)
if(WIN32)
  return()
endif()

target_include_directories(keltra PRIVATE ${KELTRA_GENERATED})
add_dependencies(keltra keltra_version)

add_custom_command(OUTPUT ${KELTRA_GENERATED}/language.md ${KELTRA_GENERATED}/keltra.1
  COMMAND ${CMAKE_COMMAND} -DKELTRA=$<TARGET_FILE:keltra> -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DVERSION=${KELTRA_VERSION} -DMARKDOWN=${KELTRA_GENERATED}/language.md
          -DMANUAL=${KELTRA_GENERATED}/keltra.1 -P ${CMAKE_SOURCE_DIR}/cmake/manual.cmake
  DEPENDS keltra ${CMAKE_SOURCE_DIR}/cmake/manual.cmake ${CMAKE_SOURCE_DIR}/cmake/md2man.awk
          ${CMAKE_SOURCE_DIR}/cmake/keltra.1.in
  VERBATIM)
add_custom_target(keltra_manual ALL
  DEPENDS ${KELTRA_GENERATED}/language.md ${KELTRA_GENERATED}/keltra.1)

set(KELTRA_WINDOWS_ENGINE ${CMAKE_SOURCE_DIR}/build-win/keltra-rt.exe CACHE FILEPATH
    "the cross-built Windows engine that install and the package take")
install(TARGETS keltra RUNTIME DESTINATION bin)
install(PROGRAMS ${KELTRA_WINDOWS_ENGINE} DESTINATION lib/keltra OPTIONAL)
install(FILES ${KELTRA_GENERATED}/keltra.1 DESTINATION share/man/man1)
install(FILES ${KELTRA_GENERATED}/language.md DESTINATION share/doc/keltra)
install(FILES ${CMAKE_SOURCE_DIR}/tools/completion.bash
        DESTINATION share/bash-completion/completions RENAME keltra)

# cpack -G DEB: the dependencies are the packages of the shared libraries
# the binaries load (dpkg-shlibdeps); Wine only serves "run --target windows".
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keltra)
set(CPACK_PACKAGE_VERSION ${KELTRA_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "builds Keltra programs into Linux and Windows executables")
set(CPACK_PACKAGE_CONTACT "Keltra developers <keltra@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS wine64)
include(CPack)
