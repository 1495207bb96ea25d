# Small helpers, one per kind of target, so that every folder declares its
# targets the same way.

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
# Folders own their own CMakeLists; nobody edits a shared list to add one.
function(wex_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# wex_public_headers(<target> <folder-name> <source-folder>): <target>'s
# headers, and only those, are what its users include as "<folder-name>/X.h".
# The build tree gets an include root of the target's own,
# include/<target>/<folder-name>, a link to <source-folder>; the target
# exports that root and nothing else. A library sees a header of another one
# only by linking it, so a package (toolkit/, stavik/, pascal/, classtools/)
# that includes "ide/IdeHost.h" fails to compile: nothing it links exports ide/.
# Every library declares its headers this way, never with the source root or
# host/ as an include folder (which would expose every layer at once).
# <folder-name> may be nested ("toolkit/editor") for a library that is one
# subfolder of a layer: its users then see that subfolder and no more.
# New libraries (pascal/'s reader, classtools/) declare theirs with it too, in
# their own CMakeLists.txt, and get a probe in tests/layers.
function(wex_public_headers target folder source)
  get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${source} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${root}>)
  else()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  endif()
endfunction()

# wex_test(<name> SOURCES ... LIBS ...): a GoogleTest executable run by CTest.
# Its main (tests/support/test_main.cpp) ends with 77 when every test was
# skipped, which CTest shows as skipped. The environment is what ctest adds;
# run by hand, a test finds the same folders from its own path (build_paths.h).
function(wex_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET wex_test_main)
    add_library(wex_test_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
    target_link_libraries(wex_test_main PUBLIC GTest::gtest)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest wex_test_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77
    ENVIRONMENT "WEX_BUILD_DIR=${CMAKE_BINARY_DIR};WEX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# wex_embed(<target> <symbol> <file>): see WexEmbed.cmake (installed with the SDK).
include(${CMAKE_CURRENT_LIST_DIR}/WexEmbed.cmake)

# wex_default_package(<target>): the package library <target> is one that the
# host loads by default, after those declared before it (so call it in load
# order: the toolkit first, then each add-in). The build writes the list, one
# library file name per line, as lib/wex-packages beside the packages and
# installs it with them; the target wex_default_packages builds them all.
function(wex_default_package target)
  if(NOT TARGET wex_default_packages)
    add_custom_target(wex_default_packages)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _wex_write_default_package_list)
  endif()
  add_dependencies(wex_default_packages ${target})
  set_property(GLOBAL APPEND PROPERTY WEX_DEFAULT_PACKAGES ${target})
endfunction()

function(_wex_write_default_package_list)
  get_property(packages GLOBAL PROPERTY WEX_DEFAULT_PACKAGES)
  set(content "# The packages the host loads by default, in load order (written by the build).\n")
  foreach(package IN LISTS packages)
    string(APPEND content "$<TARGET_FILE_NAME:${package}>\n")
  endforeach()
  set(list ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/wex-packages)
  file(GENERATE OUTPUT ${list} CONTENT "${content}")
  install(FILES ${list} DESTINATION ${CMAKE_INSTALL_LIBDIR}/wex)
endfunction()
