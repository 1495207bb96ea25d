# find_package(Wex): the SDK for expert packages. Gives the imported targets
# Wex::vcl30 (the component library), Wex::ota (the IDE's interfaces) and
# Wex::WexRun10 (the toolkit), and wex_embed(<target> <symbol> <file>), which
# compiles a stored form or string table into a package.
include(${CMAKE_CURRENT_LIST_DIR}/WexTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/WexEmbed.cmake)
