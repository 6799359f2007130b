# Writes a C++ source defining `const char SYMBOL[]` with the text of INPUT.
file(READ ${INPUT} text)
file(WRITE ${OUTPUT} "extern const char ${SYMBOL}[];\nconst char ${SYMBOL}[] = R\"__layout__(${text})__layout__\";\n")
