# A grid-text picture (32 lines of 32 hex digits, one colour index each) as a header holding its 1024
# colour indices, row by row, so a program carries its picture without reading a file. The header is
# written by devtools/grid_picture, which reads the picture with the grid text codec, the one reader of
# grid text; cross builds run it through their emulator (Node, Wine).

# The header of one picture, SYMBOL.inc in OUT_DIR, made by a build command; the target that lists it
# among its sources has it made.
function(grid_picture_header input symbol out_dir)
  set(out ${out_dir}/${symbol}.inc)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND grid_picture ${input} ${out} ${symbol}
    DEPENDS ${input} grid_picture
    COMMENT "Embedding ${input}")
endfunction()
