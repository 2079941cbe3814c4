# Every file an install holds, relative to its prefix. PNG_ICON_SIZES lists the sizes of the
# fixed-size icons the build made.
set(installed_files
  bin/brindle
  bin/tessaly
  lib/libbrindle.so
  lib/udev/rules.d/70-tessaly-footpedal.rules
  share/applications/tessaly.desktop
  share/doc/tessaly/README.md
  share/icons/hicolor/scalable/apps/tessaly.svg
  share/man/man1/brindle.1.gz
  share/man/man1/tessaly.1.gz
  share/mime/packages/tessaly-vox.xml
)
foreach(size IN LISTS PNG_ICON_SIZES)
  list(APPEND installed_files share/icons/hicolor/${size}x${size}/apps/tessaly.png)
endforeach()
list(SORT installed_files)

# Fails, listing both, unless the sorted list `found` is exactly the files an install holds.
function(expect_installed_files found where)
  if(NOT found STREQUAL installed_files)
    string(REPLACE ";" "\n  " found "${found}")
    string(REPLACE ";" "\n  " expected "${installed_files}")
    message(FATAL_ERROR "${where} holds:\n  ${found}\nan install should hold:\n  ${expected}")
  endif()
endfunction()
