# Checks editors/vscode/package.json against what VS Code and the client
# library need, without installing either: the engine range the library
# accepts (also the version package-lock.json pins), the activation events
# that start the extension even where another Pascal extension owns the
# files, the language contribution, the settings the source reads, and the
# files the package names.
# Usage: cmake -DEXTENSION=<editors/vscode> -P vscode_manifest.cmake
cmake_minimum_required(VERSION 3.19)

set(errors "")
macro(fail message)
  string(APPEND errors "  ${message}\n")
endmacro()

file(READ ${EXTENSION}/package.json manifest)
file(READ ${EXTENSION}/extension.js source)

# vscode-languageclient 9 declares engines.vscode ^1.82.0: a lower floor
# makes VS Code load an extension whose library then refuses to run.
string(JSON client GET "${manifest}" dependencies vscode-languageclient)
string(JSON engine GET "${manifest}" engines vscode)
if(NOT client MATCHES "^\\^9\\.")
  fail("vscode-languageclient is ${client}, not ^9")
endif()
if(NOT engine MATCHES "^\\^([0-9]+\\.[0-9]+\\.[0-9]+)$")
  fail("engines.vscode ${engine} is no caret range")
elseif(CMAKE_MATCH_1 VERSION_LESS 1.82.0)
  fail("engines.vscode ${engine} is below ^1.82.0, the floor of vscode-languageclient 9")
endif()

# The build installs what package-lock.json pins: that version of the client
# library must accept the engine range too.
file(READ ${EXTENSION}/package-lock.json lock)
string(JSON locked_engine ERROR_VARIABLE no_lock GET "${lock}" packages node_modules/vscode-languageclient engines vscode)
if(no_lock)
  fail("package-lock.json pins no vscode-languageclient with an engine range")
elseif(NOT locked_engine MATCHES "^\\^([0-9]+\\.[0-9]+\\.[0-9]+)$")
  fail("the locked vscode-languageclient asks for ${locked_engine}, no caret range")
else()
  set(locked_floor ${CMAKE_MATCH_1})
  if(engine MATCHES "^\\^([0-9]+\\.[0-9]+\\.[0-9]+)$" AND CMAKE_MATCH_1 VERSION_LESS locked_floor)
    fail("engines.vscode ${engine} is below ${locked_engine}, which the locked vscode-languageclient asks for")
  endif()
endif()

string(JSON count LENGTH "${manifest}" activationEvents)
set(events "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON event GET "${manifest}" activationEvents ${i})
  list(APPEND events "${event}")
endforeach()
set(wanted onLanguage:objectpascal onLanguage:pascal)
# The search behind workspaceContains tells case apart: UNIT.PAS needs its own.
foreach(suffix pas pp dpr lpr PAS PP DPR LPR)
  list(APPEND wanted "workspaceContains:**/*.${suffix}")
endforeach()
foreach(event IN LISTS wanted)
  if(NOT event IN_LIST events)
    fail("no activation event ${event}")
  endif()
endforeach()

string(JSON language GET "${manifest}" contributes languages 0 id)
string(JSON count LENGTH "${manifest}" contributes languages 0 extensions)
set(suffixes "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON suffix GET "${manifest}" contributes languages 0 extensions ${i})
  list(APPEND suffixes "${suffix}")
endforeach()
foreach(suffix .pas .pp .dpr .lpr)
  if(NOT suffix IN_LIST suffixes)
    fail("the language ${language} does not claim ${suffix}")
  endif()
endforeach()
# The client must serve the contributed id and the one other extensions use.
foreach(id ${language} pascal)
  if(NOT source MATCHES "language: '${id}'")
    fail("the documentSelector of extension.js has no language '${id}'")
  endif()
endforeach()

# Every setting the source reads is contributed (with a type and default).
string(REGEX MATCHALL "config\\.get\\('[a-z]+'\\)" reads "${source}")
if(NOT reads)
  fail("extension.js reads no setting")
endif()
foreach(read IN LISTS reads)
  string(REGEX REPLACE "config\\.get\\('([a-z]+)'\\)" "wexhost.\\1" key "${read}")
  string(JSON type ERROR_VARIABLE missing GET "${manifest}" contributes configuration properties ${key} type)
  string(JSON default ERROR_VARIABLE no_default GET "${manifest}" contributes configuration properties ${key} default)
  if(missing OR no_default)
    fail("extension.js reads ${key}, which package.json does not contribute with a type and default")
  endif()
endforeach()

string(JSON main GET "${manifest}" main)
string(JSON configuration GET "${manifest}" contributes languages 0 configuration)
foreach(file ${main} ${configuration} README.md LICENSE .vscodeignore package-lock.json)
  if(NOT EXISTS ${EXTENSION}/${file})
    fail("${file} is missing")
  endif()
endforeach()

if(errors)
  message(FATAL_ERROR "editors/vscode/package.json:\n${errors}")
endif()
