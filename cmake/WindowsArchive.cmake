# The Windows release archive, kesdol-1.0-win64.zip (the package step of the windows preset, or
# cpack in its build): kesdol.exe, the sample kesdol.cfg, the event batch file, the README, the
# licence and the two manual pages as HTML, for a sysop to unzip on the board machine.

# The manual pages as HTML pages that stand alone (mandoc puts its style sheet inside), made at
# build time; a page mandoc finds an error in fails the build.
find_program(KESDOL_MANDOC mandoc)
if(NOT KESDOL_MANDOC)
  message(FATAL_ERROR
    "mandoc formats the manual pages of the Windows archive as HTML; install it with: "
    "bash .ci/install-packages windows")
endif()
set(html_pages)
foreach(page kesdol.1 kesdol.cfg.5)
  set(html ${PROJECT_BINARY_DIR}/html/${page}.html)
  add_custom_command(
    OUTPUT ${html}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/html
    COMMAND sh -c "\"$0\" -Thtml -Werror \"$1\" >\"$2.new\" && mv \"$2.new\" \"$2\""
            ${KESDOL_MANDOC} ${PROJECT_SOURCE_DIR}/docs/${page} ${html}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/${page}
    VERBATIM
  )
  list(APPEND html_pages ${html})
endforeach()
add_custom_target(kesdol_html_manual_pages ALL DEPENDS ${html_pages})

# Everything in one folder, kesdol-1.0-win64, at the archive's top: unzipped in the board's
# directory or anywhere else, the sample kesdol.cfg lands in a folder of its own and never over
# the board's. The documents get the extensions that Windows opens them by.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
install(TARGETS kesdol RUNTIME DESTINATION .)
# The sample as the Linux package installs it: its CR LF line ends are the ones kesdol reads.
install(FILES docs/kesdol.cfg.example DESTINATION . RENAME kesdol.cfg)
install(FILES examples/kesdol-event.bat ${html_pages} DESTINATION .)
install(FILES README.md DESTINATION . RENAME README.txt)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kesdol)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME kesdol-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
