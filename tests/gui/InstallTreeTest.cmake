# Installs the build into a fresh prefix and checks the tree a desktop expects.
# Run with -DBUILD_DIR=<build> -DPREFIX=<scratch folder>.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

function(expect_file path)
  if(NOT EXISTS "${PREFIX}/${path}" OR IS_DIRECTORY "${PREFIX}/${path}")
    message(FATAL_ERROR "missing from the installed tree: ${path}")
  endif()
endfunction()

foreach(program kestravin kestravin-cli)
  expect_file(bin/${program})
  execute_process(COMMAND test -x "${PREFIX}/bin/${program}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "bin/${program} is not executable")
  endif()
endforeach()

# The help layer looks for the document in ../share/kestravin/help from the program.
expect_file(share/kestravin/help/Kestravin.html)
file(READ "${PREFIX}/share/kestravin/help/Kestravin.html" help)
foreach(needle "<h2><a name=\"language\">" "kestravin-cli" "Выражение отсутствует!")
  string(FIND "${help}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the installed help document lacks ${needle}")
  endif()
endforeach()

expect_file(share/applications/kestravin.desktop)
file(READ "${PREFIX}/share/applications/kestravin.desktop" entry)
foreach(line "^\\[Desktop Entry\\]\n" "\nType=Application\n" "\nName=Kestravin\n" "\nName\\[ru\\]=[^\n]+\n"
             "\nExec=kestravin\n" "\nIcon=kestravin\n" "\nTerminal=false\n" "\nCategories=([A-Za-z]+;)+\n")
  if(NOT entry MATCHES "${line}")
    message(FATAL_ERROR "the desktop entry lacks a line matching ${line}")
  endif()
endforeach()

# Software centres find the program by its metainfo, which names the entry.
expect_file(share/metainfo/org.example.Kestravin.metainfo.xml)
file(READ "${PREFIX}/share/metainfo/org.example.Kestravin.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<launchable type=\"desktop-id\">kestravin.desktop</launchable>")
  message(FATAL_ERROR "the metainfo does not launch kestravin.desktop")
endif()

# The manual page of kestravin-cli, made from its --help.
expect_file(share/man/man1/kestravin-cli.1)
file(READ "${PREFIX}/share/man/man1/kestravin-cli.1" manual)
foreach(needle ".TH KESTRAVIN-CLI \"1\"" "\-\-format" "И and Л")
  string(FIND "${manual}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page lacks ${needle}")
  endif()
endforeach()

# Each theme size holds a PNG of that size (width and height from its header).
foreach(size 16 32 48 64 128 256)
  set(icon "share/icons/hicolor/${size}x${size}/apps/kestravin.png")
  expect_file(${icon})
  file(READ "${PREFIX}/${icon}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "${icon} is not a ${size}x${size} PNG (${signature}, ${width}x${height})")
  endif()
endforeach()
expect_file(share/icons/hicolor/scalable/apps/kestravin.svg)
