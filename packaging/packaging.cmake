# The Debian package: everything `cmake --install` puts under /usr, with the dependencies that
# dpkg-shlibdeps reads from the libraries the programs and the decoder library link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tessaly developers <tessaly-dev@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for telephone voice messages in VOX format")
set(CPACK_PACKAGE_DESCRIPTION
  "Tessaly plays recorded telephone voice messages (headerless 4-bit ADPCM VOX files, 6 or
8 kHz mono) for transcription typists, steered with on-screen buttons, a USB foot pedal or
system-wide hot keys. It includes brindle, a command-line tool that converts VOX files to
WAV, and the voice decoder library both use.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME tessaly)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The decoder library is loaded by path at run time and linked by nobody, so dpkg-shlibdeps
# needs to know of no private library; it reads the library's own dependencies all the same.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The package applies its udev rule to the pedals already plugged in.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
