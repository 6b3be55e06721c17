# Turns a readable text data file (a font, a glyph table) into a header that holds it as one raw string
# literal, so the data stays diffable text in the repository and needs no file at run time.
function(embed_text target input symbol)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(out ${out_dir}/${symbol}.inc)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${out} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/WriteEmbedded.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/WriteEmbedded.cmake
    COMMENT "Embedding ${input}")
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${out_dir})
endfunction()
