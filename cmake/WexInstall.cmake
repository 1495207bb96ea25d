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
# The CMake package and wex.pc describe libraries of one architecture: they lie
# in the multiarch library folder (lib/x86_64-linux-gnu), where CMake's
# find_package and pkg-config look for each architecture's own.
set(WEX_INSTALL_ARCH_LIBDIR ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT CMAKE_INSTALL_LIBDIR MATCHES "/${CMAKE_LIBRARY_ARCHITECTURE}$")
  set(WEX_INSTALL_ARCH_LIBDIR ${CMAKE_INSTALL_LIBDIR}/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(WEX_INSTALL_CMAKE_DIR ${WEX_INSTALL_ARCH_LIBDIR}/cmake/Wex)
set(WEX_INSTALL_PKGCONFIG_DIR ${WEX_INSTALL_ARCH_LIBDIR}/pkgconfig)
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
# wex.pc names the installed folders as they are, with no ".." in them: it is
# written when it is installed, once the prefix (also one given to
# `cmake --install --prefix`) is known.
install(CODE "
  set(WEX_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(WEX_INSTALL_PACKAGE_DIR ${WEX_INSTALL_PACKAGE_DIR})
  set(WEX_INSTALL_HEADER_DIR ${WEX_INSTALL_HEADER_DIR})
  set(PROJECT_VERSION ${PROJECT_VERSION})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/sdk/wex.pc.in ${CMAKE_BINARY_DIR}/sdk/wex.pc @ONLY)
")
install(FILES ${CMAKE_BINARY_DIR}/sdk/wex.pc DESTINATION ${WEX_INSTALL_PKGCONFIG_DIR})

# The program's runtime: the IDE behind the interfaces, and the default
# packages (the toolkit is one; it is installed above).
get_property(wex_default_packages GLOBAL PROPERTY WEX_DEFAULT_PACKAGES)
if(NOT wex_default_packages)
  set(wex_default_packages WexRun10 Stavik)
endif()
list(REMOVE_ITEM wex_default_packages ${WEX_SDK_LIBRARIES})
wex_installed_run_path(${WEX_SDK_LIBRARIES} ide ${wex_default_packages} wexhost_main)
install(TARGETS ide ${wex_default_packages} LIBRARY DESTINATION ${WEX_INSTALL_PACKAGE_DIR})
# wex_gzipped(<source> <output>): <output> in the build tree, <source> as
# gzip -9n makes it (no name, no time: the same bytes from each build).
function(wex_gzipped source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${source} ${output}
    DEPENDS ${source} VERBATIM)
  get_filename_component(name ${output} NAME)
  add_custom_target(wex_gzip_${name} ALL DEPENDS ${output})
endfunction()
wex_gzipped(${CMAKE_SOURCE_DIR}/doc/wexhost.1 ${CMAKE_BINARY_DIR}/doc/wexhost.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/doc/wexhost.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Bash completes wexhost's commands, options, menu items and units.
install(FILES host/wexhost/completion/wexhost.bash DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions
  RENAME wexhost)

# The README and the worked examples: the units the README's commands run on,
# and the example expert to start an expert from (it builds against the SDK).
set(WEX_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/wexhost)
install(FILES README.md DESTINATION ${WEX_INSTALL_DOC_DIR})
install(FILES examples/Stacks.pas examples/Counters.pas DESTINATION ${WEX_INSTALL_DOC_DIR}/examples)
install(DIRECTORY examples/expert DESTINATION ${WEX_INSTALL_DOC_DIR}/examples)

# The VS Code extension, which `make vsix` builds (with Node.js and the npm
# registry) and `make package` packs: /usr/share/wexhost/wexhost.vsix in the
# Debian package. `make install` installs it where it has been built.
install(FILES ${CMAKE_BINARY_DIR}/editors/wexhost.vsix DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/wexhost OPTIONAL)
