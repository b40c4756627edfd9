# Installs kesdol the way other tools are installed (cmake --install), and describes its two Debian
# packages for CPack (cpack -G DEB in the build directory): "kesdol", which needs only the C and
# C++ runtime, and "kesdol-view", which brings libansilove and its graphics libraries along, so
# that a headless board machine can go without them.
include(GNUInstallDirs)
# Installing builds nothing: build first, then cmake --install or cpack. So the package test can
# run cpack in the build it belongs to without rebuilding that build under the running tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Directories as Debian's policy has them, whatever the umask of the one who installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
)

# kesdol_install_compressed(SOURCE DESTINATION COMPONENT): installs SOURCE into DESTINATION as
# SOURCE's name with ".gz", compressed as Debian keeps manual pages and changelogs: the most, and
# without the name and time that would make each build's bytes differ.
add_custom_target(kesdol_compressed_files ALL)
function(kesdol_install_compressed source destination component)
  cmake_path(GET source FILENAME name)
  set(directory ${PROJECT_BINARY_DIR}/compressed/${component})
  add_custom_command(
    OUTPUT ${directory}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${directory}/${name}
    COMMAND gzip -9nf ${directory}/${name}
    DEPENDS ${source}
    VERBATIM
  )
  add_custom_target(kesdol_compressed_${component}_${name} DEPENDS ${directory}/${name}.gz)
  add_dependencies(kesdol_compressed_files kesdol_compressed_${component}_${name})
  install(FILES ${directory}/${name}.gz DESTINATION ${destination} COMPONENT ${component})
endfunction()

# Each package's documents: its copyright file and changelog, as Debian's policy asks of every
# package, in its own share/doc directory.
function(kesdol_install_package_documents component package)
  set(documents ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
  install(FILES packaging/copyright DESTINATION ${documents} COMPONENT ${component})
  kesdol_install_compressed(${PROJECT_SOURCE_DIR}/packaging/changelog ${documents} ${component})
endfunction()

install(TARGETS kesdol RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT kesdol)
kesdol_install_compressed(${PROJECT_SOURCE_DIR}/docs/kesdol.1 ${CMAKE_INSTALL_MANDIR}/man1 kesdol)
kesdol_install_compressed(
  ${PROJECT_SOURCE_DIR}/docs/kesdol.cfg.5 ${CMAKE_INSTALL_MANDIR}/man5 kesdol
)
kesdol_install_compressed(
  ${PROJECT_SOURCE_DIR}/docs/kesdol-templates.5 ${CMAKE_INSTALL_MANDIR}/man5 kesdol
)
# The sysop's starting point: a working configuration with its pitfalls written after the tenth
# value, where kesdol never reads.
install(FILES docs/kesdol.cfg.example
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  RENAME kesdol.cfg
  COMPONENT kesdol
)
# The JSON document's schema, for the scripts that read it.
install(FILES docs/kesdol-top-tables.schema.json DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT kesdol)
# The rotation of the nightly run's log, for /etc/logrotate.d, and the two example templates.
install(FILES examples/kesdol.logrotate examples/aerie-art.tpl examples/aerie-pipe.tpl
  examples/aerie-week.tpl
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  COMPONENT kesdol
)
kesdol_install_package_documents(kesdol kesdol)

install(TARGETS kesdol-view RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT view)
kesdol_install_compressed(
  ${PROJECT_SOURCE_DIR}/docs/kesdol-view.1 ${CMAKE_INSTALL_MANDIR}/man1 view
)
kesdol_install_package_documents(view kesdol-view)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kesdol)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Norvelgrath <norvelgrath@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Each package's summary is the first line of its own description, not one shared by both.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_COMPONENTS_ALL kesdol view)
set(CPACK_DEBIAN_KESDOL_PACKAGE_NAME kesdol)
set(CPACK_DEBIAN_KESDOL_DESCRIPTION
  "top-users bulletins for a bulletin-board system
kesdol reads a bulletin board's binary user file, ranks the board's users
by calls, uploads, downloads and messages, and writes the top twelve of each
as two bulletins for the board to show its callers: a plain code-page-437
one and an ANSI-colour one. It runs unattended from the board's nightly
event or cron, and a failed run exits with status 1 and a one-line reason.")
set(CPACK_DEBIAN_VIEW_PACKAGE_NAME kesdol-view)
set(CPACK_DEBIAN_VIEW_DESCRIPTION
  "viewer of a bulletin board's code-page-437 and ANSI bulletins
kesdol-view shows bulletins such as those kesdol writes on a UTF-8 terminal
as a caller of the board sees them, or draws their pages as PNG pictures.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are whatever each package's binary links against, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The build keeps its debugging symbols; a board machine has no use for them.
set(CPACK_STRIP_FILES ON)
include(CPack)
