# `make install` and the Debian package: the program in bin with its manual
# page, the libraries and packages together in lib/wex (where wexhost looks for
# its packages), and the
# SDK an expert author builds against: the headers of the component library,
# the interfaces and the toolkit in include/wex, the CMake package Wex
# (find_package(Wex): Wex::vcl30, Wex::ota, Wex::WexRun10 and wex_embed) and
# the pkg-config file wex.pc. The IDE's implementation (ide/), the program and
# the language server are no part of the SDK. Included at the end of the top
# CMakeLists.txt, once every target exists.

set(WEX_INSTALL_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/wex)
set(WEX_INSTALL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Wex)
set(WEX_INSTALL_HEADER_DIR ${CMAKE_INSTALL_INCLUDEDIR}/wex)

# The SDK's libraries: under their exported names in this tree as well, so that
# an expert's CMakeLists.txt reads the same inside and outside it.
set(WEX_SDK_LIBRARIES vcl30 ota WexRun10)
foreach(lib IN LISTS WEX_SDK_LIBRARIES)
  add_library(Wex::${lib} ALIAS ${lib})
endforeach()
# An expert compiles with the language level the headers are written in.
target_compile_features(vcl30 PUBLIC cxx_std_20)

# The installed libraries lie side by side in lib/wex, as they do in lib/ of
# the build tree, so one run path, the library's own folder, serves both, and
# they are built with it. A build RPATH rewritten at install would be padded
# for the rewrite with empty entries, and the loader reads an empty entry as
# the current folder: a build-tree program would load libraries from wherever
# it is started.
function(wex_installed_run_path)
  set_target_properties(${ARGN} PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
endfunction()

# Every PUBLIC link of these must be one of them, or the export cannot name it.
install(TARGETS ${WEX_SDK_LIBRARIES} EXPORT WexTargets
  LIBRARY DESTINATION ${WEX_INSTALL_PACKAGE_DIR}
  INCLUDES DESTINATION ${WEX_INSTALL_HEADER_DIR})
# toolkit/editor/ is the static library that the tree's packages and host
# link (toolkit_editor); it is not part of the SDK, so its headers stay here.
install(DIRECTORY host/vcl host/ota toolkit DESTINATION ${WEX_INSTALL_HEADER_DIR}
  FILES_MATCHING PATTERN "*.h" PATTERN "editor" EXCLUDE)
install(EXPORT WexTargets NAMESPACE Wex:: DESTINATION ${WEX_INSTALL_CMAKE_DIR})

include(CMakePackageConfigHelpers)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/sdk/WexConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/sdk/WexConfig.cmake ${CMAKE_BINARY_DIR}/sdk/WexConfigVersion.cmake
              cmake/WexEmbed.cmake cmake/Embed.cmake
  DESTINATION ${WEX_INSTALL_CMAKE_DIR})
# wex.pc finds the prefix from its own folder, so the tree may move.
file(RELATIVE_PATH WEX_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" WEX_PC_TO_PREFIX "${WEX_PC_TO_PREFIX}")
configure_file(cmake/sdk/wex.pc.in ${CMAKE_BINARY_DIR}/sdk/wex.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/sdk/wex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The program's runtime: the IDE behind the interfaces, and the default
# packages (the toolkit is one; it is installed above).
get_property(wex_default_packages GLOBAL PROPERTY WEX_DEFAULT_PACKAGES)
if(NOT wex_default_packages)
  set(wex_default_packages WexRun10 Stavik)
endif()
list(REMOVE_ITEM wex_default_packages ${WEX_SDK_LIBRARIES})
wex_installed_run_path(${WEX_SDK_LIBRARIES} ide ${wex_default_packages} wexhost_main)
install(TARGETS ide ${wex_default_packages} LIBRARY DESTINATION ${WEX_INSTALL_PACKAGE_DIR})
install(FILES doc/wexhost.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The README and the worked examples: the units the README's commands run on,
# and the example expert to start an expert from (it builds against the SDK).
set(WEX_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/wexhost)
install(FILES README.md DESTINATION ${WEX_INSTALL_DOC_DIR})
install(FILES examples/Stacks.pas examples/Counters.pas DESTINATION ${WEX_INSTALL_DOC_DIR}/examples)
install(DIRECTORY examples/expert DESTINATION ${WEX_INSTALL_DOC_DIR}/examples)
