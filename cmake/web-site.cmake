# Script mode: assembles the site a web server serves (the web build's site target).
#   SITE     the site's folder, which already holds the cut fonts in fonts/
#   PAGE     the page's sources (resources/web)
#   PROGRAM  the folder of the linked program, zelvorin.js and zelvorin.wasm
#   NOTICES  the licences that go with the program, as FILE>NAME IN THE SITE, separated by "|"
# Writes the page with each file's size (for the progress bar) and the service worker with the
# site's version (a hash of every file) and the list of its files.
foreach(file app.js manifest.webmanifest icons/icon-192.png icons/icon-512.png)
    configure_file(${PAGE}/${file} ${SITE}/${file} COPYONLY)
endforeach()
foreach(file zelvorin.js zelvorin.wasm)
    configure_file(${PROGRAM}/${file} ${SITE}/${file} COPYONLY)
endforeach()
string(REPLACE "|" ";" NOTICES "${NOTICES}")
foreach(notice IN LISTS NOTICES)
    string(REPLACE ">" ";" notice "${notice}")
    list(GET notice 0 from)
    list(GET notice 1 to)
    configure_file(${from} ${SITE}/${to} COPYONLY)
endforeach()

file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files index.html sw.js)
list(SORT files)
set(sizes "")
foreach(file IN LISTS files)
    file(SIZE ${SITE}/${file} size)
    string(APPEND sizes "\"${file}\":${size},")
endforeach()
string(REGEX REPLACE ",$" "" sizes "${sizes}")
set(SITE_SIZES "{${sizes}}")
configure_file(${PAGE}/index.html ${SITE}/index.html @ONLY)

list(APPEND files index.html)
set(hashes "")
set(SITE_FILES "\"./\"")
foreach(file IN LISTS files)
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND hashes "${file} ${hash}\n")
    string(APPEND SITE_FILES ", \"${file}\"")
endforeach()
string(SHA256 SITE_VERSION "${hashes}")
string(SUBSTRING ${SITE_VERSION} 0 16 SITE_VERSION)
configure_file(${PAGE}/sw.js.in ${SITE}/sw.js @ONLY)
