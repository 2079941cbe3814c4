# Builds the Debian package from the build at BUILD_DIR into WORK_DIR and checks that it holds
# exactly the files an install holds, under /usr, and depends on what its programs link.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages ${WORK_DIR}/tessaly_${VERSION}_*.deb)
list(LENGTH packages count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made no tessaly_${VERSION} package (${result}):\n${output}")
endif()

execute_process(COMMAND ${DPKG_DEB} -c ${packages} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed: ${result}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(held)
foreach(line IN LISTS lines)
  # "-rw-r--r-- root/root 1234 2026-01-01 12:00 ./usr/bin/tessaly"; folders end in a slash.
  if(line MATCHES " \\./usr/([^ ]*[^/])$")
    list(APPEND held ${CMAKE_MATCH_1})
  elseif(line MATCHES " \\./" AND NOT line MATCHES "/$")
    message(FATAL_ERROR "a file outside /usr: ${line}")
  endif()
endforeach()
list(SORT held)
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
expect_installed_files("${held}" "the package")

execute_process(COMMAND ${DPKG_DEB} -f ${packages} Package Version Depends
  OUTPUT_VARIABLE fields RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT fields MATCHES "Package: tessaly\n"
   OR NOT fields MATCHES "Version: ${VERSION}\n")
  message(FATAL_ERROR "wrong package name or version:\n${fields}")
endif()
# dpkg-shlibdeps names the C library and Qt 6 among the libraries the programs link.
if(NOT fields MATCHES "Depends: [^\n]*libc6" OR NOT fields MATCHES "Depends: [^\n]*libqt6")
  message(FATAL_ERROR "the dependencies do not come from the linked libraries:\n${fields}")
endif()
