# Turns the word list (WORDS) into the lines of a C++ array (OUTPUT): each
# word a raw string literal, as it stands in the file, so that a word that
# breaks the list's rules reaches the tests that hold it to them instead of
# being mended or dropped here. Comment lines (#...) and empty lines go.
file(READ "${WORDS}" content)
string(REPLACE "\r" "" content "${content}")
string(REGEX REPLACE "(^|\n)#[^\n]*" "\\1" content "${content}")
string(REGEX REPLACE "([^\n]+)" "R\"word(\\1)word\"," content "${content}")
string(REGEX REPLACE "\n+" "\n" content "${content}")
file(WRITE "${OUTPUT}" "// Made from ${WORDS} at build time; do not edit.\n${content}\n")
