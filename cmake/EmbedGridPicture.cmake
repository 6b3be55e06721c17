# Turns a grid-text picture (32 lines of 32 hex digits, one colour index each; lines starting with '#'
# are comments) into a header holding its 1024 colour indices, row by row, so a program carries its
# picture without reading a file. Run as a script with INPUT, OUTPUT and SYMBOL to write the header.
if(CMAKE_SCRIPT_MODE_FILE)
  file(STRINGS ${INPUT} lines)
  set(values "")
  set(rows 0)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^[0-9A-Fa-f]+$")
      message(FATAL_ERROR "${INPUT}: \"${line}\" is not a row of hex digits")
    endif()
    string(LENGTH "${line}" length)
    if(NOT length EQUAL 32)
      message(FATAL_ERROR "${INPUT}: a row of ${length} digits, not 32")
    endif()
    string(REGEX REPLACE "([0-9A-Fa-f])" "0x\\1, " row "${line}")
    string(APPEND values "    ${row}\n")
    math(EXPR rows "${rows} + 1")
  endforeach()
  if(NOT rows EQUAL 32)
    message(FATAL_ERROR "${INPUT}: ${rows} rows, not 32")
  endif()
  file(WRITE ${OUTPUT} "// Made by the build from a grid-text picture; edit that file instead.\n"
                       "#include <array>\n#include <cstdint>\n\n"
                       "inline constexpr std::array<std::uint8_t, 1024> ${SYMBOL}{\n${values}};\n")
  return()
endif()

# The header of one picture, SYMBOL.inc in OUT_DIR, made by a build command; the target that lists it
# among its sources has it made.
function(grid_picture_header input symbol out_dir)
  set(out ${out_dir}/${symbol}.inc)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${out} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedGridPicture.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedGridPicture.cmake
    COMMENT "Embedding ${input}")
endfunction()
