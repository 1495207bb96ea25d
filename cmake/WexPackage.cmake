# `make package`: the Debian package wexhost_<version>_<arch>.deb of everything
# `make install` installs (the program and its manual page, the default
# packages, the SDK), under /usr. Install it with `apt install ./wexhost_*.deb`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wexhost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The package's own revision of that version: wexhost_1.0.0-1_amd64.deb.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_VENDOR "Wex")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "IDE host that runs Object Pascal expert commands on source files")
# The summary above is the description's first line; this is the rest.
# CPack indents each line by one space itself (a line indented twice would be
# shown verbatim by apt).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"wexhost loads the expert packages of an Object Pascal IDE (the toolkit
WexRun10 and the add-ins Stavik and ClassTools) and runs their menu commands
on units from a shell, a script or an editor (wexhost lsp is a language
server). The package also holds the SDK for building expert packages:
headers, the CMake package Wex and the pkg-config file wex.pc.")
set(CPACK_PACKAGE_CONTACT "Wex maintainers <maintainers@users.noreply.c-seed-c96b0c55.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# What the program and the libraries link, as the compiler that built them needs it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1 (>= 3.0)")
# `man wexhost` needs man; building an expert against the SDK needs a compiler
# and CMake or pkg-config.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "man-db")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "g++, cmake, pkgconf, patch")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# What Debian asks of every package: its copyright (machine-readable) and its
# changelog, gzipped, in its documentation folder.
set(WEX_DEBIAN_VERSION ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
configure_file(cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
wex_gzipped(${CMAKE_BINARY_DIR}/debian/changelog.Debian ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
install(FILES cmake/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz DESTINATION ${WEX_INSTALL_DOC_DIR})
install(FILES cmake/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME wexhost)
include(CPack)
