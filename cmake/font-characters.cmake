# Script mode: writes into OUTPUT every character of the files in SOURCES (separated by "|") and
# the printable ASCII characters: the text the faces are cut to (cmake/web-fonts.cmake).
set(ascii " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~")
file(WRITE ${OUTPUT} "${ascii}\n")
string(REPLACE "|" ";" SOURCES "${SOURCES}")
foreach(source IN LISTS SOURCES)
    file(READ ${source} content)
    file(APPEND ${OUTPUT} "${content}")
endforeach()
