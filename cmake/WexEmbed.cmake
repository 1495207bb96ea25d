# wex_embed, for this tree and for expert packages built against the installed
# SDK (find_package(Wex) includes this file); Embed.cmake sits beside it.

# wex_embed(<target> <symbol> <file>): compiles <file> into <target> as a byte
# array `extern const unsigned char <symbol>[]` with `extern const unsigned long
# <symbol>_size`. Packages carry their stored forms and string tables this way.
function(wex_embed target symbol file)
  get_filename_component(abs ${file} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DSYMBOL=${symbol} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Embed.cmake
    DEPENDS ${abs} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Embed.cmake
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${out})
endfunction()
