file(READ ${INPUT} content)
file(WRITE ${OUTPUT} "// Made by the build from a text data file; edit that file instead.\n")
file(APPEND ${OUTPUT} "inline constexpr char ${SYMBOL}[] = R\"EMBEDDED(${content})EMBEDDED\";\n")
