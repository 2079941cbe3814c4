# Installs the build under STAGE_DIR (as DESTDIR, prefix /usr) and checks that exactly the
# expected files are installed; that the installed programs point into no build tree and the
# tool finds the decoder library where it was installed; that the launcher validates; and that
# the installed file type names *.vox in any case.
file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
    ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${STAGE_DIR}/usr ${STAGE_DIR}/*)
list(SORT found)
expect_installed_files("${found}" "the install")

# The build's own run path is replaced at install; the installed programs must not reach back
# into the tree they were built in.
foreach(binary bin/tessaly bin/brindle lib/libbrindle.so)
  execute_process(COMMAND ${READELF} -d ${STAGE_DIR}/usr/${binary}
    OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${binary}: ${result}")
  endif()
  string(FIND "${dynamic}" "${BUILD_DIR}" into_build_tree)
  if(NOT into_build_tree EQUAL -1)
    message(FATAL_ERROR "${binary} still points into the build tree:\n${dynamic}")
  endif()
endforeach()

# The installed tool registers the library installed beside it (../lib), as the player, which
# looks it up the same way, loads it.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${STAGE_DIR}/config
    ${STAGE_DIR}/usr/bin/brindle register
  OUTPUT_VARIABLE registered RESULT_VARIABLE result)
file(REAL_PATH ${STAGE_DIR}/usr/lib/libbrindle.so library)
string(FIND "${registered}" "registered ${library} in " at)
if(NOT result EQUAL 0 OR NOT at EQUAL 0)
  message(FATAL_ERROR "the installed tool did not register ${library}: ${result} ${registered}")
endif()

set(share ${STAGE_DIR}/usr/share)

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${share}/applications/tessaly.desktop
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed launcher does not validate")
endif()

# The database a desktop builds from the installed package: a glob without the "cs" flag
# matches the name in any case.
execute_process(COMMAND ${UPDATE_MIME_DATABASE} ${share}/mime RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "update-mime-database refused the file type")
endif()
file(STRINGS ${share}/mime/globs2 globs REGEX "audio/x-vox")
if(NOT globs MATCHES "^[0-9]+:audio/x-vox:\\*\\.vox$")
  message(FATAL_ERROR "the file type does not match *.vox in any case: '${globs}'")
endif()
