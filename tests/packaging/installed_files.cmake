# Every file an install holds, relative to its prefix. PNG_ICONS says whether the build made the
# fixed-size icons.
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
if(PNG_ICONS)
  foreach(size 16 32 48 64 128 256)
    list(APPEND installed_files share/icons/hicolor/${size}x${size}/apps/tessaly.png)
  endforeach()
endif()
list(SORT installed_files)

# Fails, listing both, unless the sorted list `found` is exactly the files an install holds.
function(expect_installed_files found where)
  if(NOT found STREQUAL installed_files)
    string(REPLACE ";" "\n  " found "${found}")
    string(REPLACE ";" "\n  " expected "${installed_files}")
    message(FATAL_ERROR "${where} holds:\n  ${found}\nan install should hold:\n  ${expected}")
  endif()
endfunction()
