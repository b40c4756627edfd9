# Installs kesdol the way other tools are installed (cmake --install), and describes its Debian
# package for CPack (cpack -G DEB in the build directory).
include(GNUInstallDirs)
# Installing builds nothing: build first, then cmake --install or cpack. So the package test can
# run cpack in the build it belongs to without rebuilding that build under the running tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS kesdol kesdol-view RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES docs/kesdol.1 docs/kesdol-view.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The sysop's starting point: a working configuration with its pitfalls written after the tenth
# value, where kesdol never reads.
install(FILES docs/kesdol.cfg.example
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  RENAME kesdol.cfg
)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kesdol)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Norvelgrath <norvelgrath@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-users bulletins for a bulletin-board system")
set(CPACK_PACKAGE_DESCRIPTION
  "kesdol reads a bulletin board's binary user file, ranks the board's users
by calls, uploads, downloads and messages, and writes the top twelve of each
as two bulletins for the board to show its callers: a plain code-page-437
one and an ANSI-colour one. It runs unattended from the board's nightly
event or cron, and a failed run exits with status 1 and a one-line reason.

kesdol-view shows the bulletins on a UTF-8 terminal as a caller sees them,
or draws their pages as PNG pictures.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are whatever the two binaries link against, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The build keeps its debugging symbols; a board machine has no use for them.
set(CPACK_STRIP_FILES ON)
include(CPack)
