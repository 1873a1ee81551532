# Installation rules and the Debian package. Included at the end of the
# top-level CMakeLists.txt, once the program and the tests are defined.
#
#   cmake --install build --prefix /opt/utlinterf     # into any prefix
#   cmake --build build --target package              # build/utlinterf_<version>_<arch>.deb

include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/manual.cmake)

install(TARGETS utlinterf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/iconos/ICONQUILTARMC.xpm
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME utlinterf.xpm)
install(FILES ${UTL_MANUAL_INSTALADO} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The README, and docs/ beside it so that its links hold: the picture of the
# dialog and the description of the interface file's format.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(UTL_PACKAGE_MAINTAINER "utlinterf maintainers <utlinterf@localhost>"
    CACHE STRING "The Maintainer line of the Debian package: name <e-mail>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interface-structure copy utility of the accounting suite")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"An interface is the accounting suite's named import/export definition,
stored as rows of five database tables. utlinterf copies one interface to a
new name, in one transaction, replacing an existing one only when asked:
from a Spanish-language dialog, or from the command line (--list, --copy).
It works on an SQLite file or on an ODBC data source; the ODBC drivers of
the engines it is tested on (PostgreSQL, MariaDB) are recommended.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${UTL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries the program links come from dpkg-shlibdeps; Qt's SQL
# drivers are plug-ins loaded at run time, which it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-odbc")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "odbc-postgresql, odbc-mariadb")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/sample/")

include(CPack)
