# The Windows release archive, kesdol-1.0-win64.zip (the package step of the windows preset, or
# cpack in its build): kesdol.exe, the sample kesdol.cfg, the event batch file, the README for
# Windows, the licence, the manual pages as HTML and the example templates, for a sysop to unzip
# on the board machine.

# The manual pages as the archive's HTML pages (cmake/windows-manual-page.cmake), made at build
# time; a page mandoc finds an error in fails the build.
find_program(KESDOL_MANDOC mandoc)
if(NOT KESDOL_MANDOC)
  message(FATAL_ERROR
    "mandoc formats the manual pages of the Windows archive as HTML; install it with: "
    "bash .ci/install-packages windows")
endif()
set(manual_pages kesdol.1 kesdol.cfg.5 kesdol-templates.5)
set(html_pages)
foreach(page IN LISTS manual_pages)
  set(html ${PROJECT_BINARY_DIR}/html/${page}.html)
  add_custom_command(
    OUTPUT ${html}
    COMMAND ${CMAKE_COMMAND} -DMANDOC=${KESDOL_MANDOC} -DPAGE=${PROJECT_SOURCE_DIR}/docs/${page}
            -DOUTPUT=${html} "-DLINKED=${manual_pages}"
            -P ${PROJECT_SOURCE_DIR}/cmake/windows-manual-page.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/${page} ${PROJECT_SOURCE_DIR}/cmake/windows-manual-page.cmake
    VERBATIM
  )
  list(APPEND html_pages ${html})
endforeach()

# The README of the archive, for a sysop on Windows, and the licence, with the CR LF line ends
# that Notepad shows as lines.
set(text_files)
foreach(text IN ITEMS packaging/windows/README.txt LICENSE)
  cmake_path(GET text STEM name)
  set(output ${PROJECT_BINARY_DIR}/text/${name}.txt)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/${text} -DOUTPUT=${output}
            -P ${PROJECT_SOURCE_DIR}/cmake/crlf-text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${text} ${PROJECT_SOURCE_DIR}/cmake/crlf-text.cmake
    VERBATIM
  )
  list(APPEND text_files ${output})
endforeach()
add_custom_target(kesdol_windows_documents ALL DEPENDS ${html_pages} ${text_files})

# Everything in one folder, kesdol-1.0-win64, at the archive's top: unzipped in the board's
# directory or anywhere else, the sample kesdol.cfg lands in a folder of its own and never over
# the board's. The documents get the extensions that Windows opens them by.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
install(TARGETS kesdol RUNTIME DESTINATION .)
# The sample as the Linux package installs it: its CR LF line ends are the ones kesdol reads.
install(FILES docs/kesdol.cfg.example DESTINATION . RENAME kesdol.cfg)
install(FILES examples/kesdol-event.bat ${html_pages} ${text_files} DESTINATION .)
install(FILES examples/aerie-art.tpl examples/aerie-pipe.tpl examples/aerie-week.tpl
  DESTINATION examples)
install(FILES docs/kesdol-top-tables.schema.json DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kesdol)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME kesdol-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
