# Installs the build under STAGE_DIR (as DESTDIR, prefix /usr) and checks that the launcher, the
# file type and the icon land where desktops look for them, and that the installed file type
# names *.vox in any case.
file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
    ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(share ${STAGE_DIR}/usr/share)
foreach(file applications/tessaly.desktop mime/packages/tessaly-vox.xml
    icons/hicolor/scalable/apps/tessaly.svg)
  if(NOT EXISTS ${share}/${file})
    message(FATAL_ERROR "not installed: share/${file}")
  endif()
endforeach()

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
