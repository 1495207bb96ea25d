# The hardening every binary of the tree is built with, as Debian builds its
# packages: checked string and memory functions (_FORTIFY_SOURCE=2, which
# needs optimisation), stack protectors, position-independent executables,
# and a read-only relocation table with every symbol bound at load
# (-z relro -z now). The sanitizer and fuzz builds check memory themselves and
# go without _FORTIFY_SOURCE, whose checked functions would hide calls from them.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
if(NOT WEX_SANITIZE AND NOT WEX_FUZZ)
  add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>
                      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
