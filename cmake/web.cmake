# What a web build changes in how the program is built: see resources/web/ for the site it makes.

# The platform's handler guard catches the errors that end a handler, among them the number
# window's conversion error; Qt builds for the web without exceptions (see also ui/).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# For browsers only (no Node.js or worker start-up code), and the optimiser's size settings for
# the linked program as well.
add_link_options("SHELL:-s ENVIRONMENT=web" -Oz)
# The page writes the program's fonts into its file system before it starts.
set(QT_WASM_EXTRA_EXPORTED_METHODS FS)
# Debian's emscripten needs a word on this machine (scripts/emscripten-env.sh): the node that
# runs its JavaScript finds its modules only when told Debian's folder, and python3 should be
# Debian's own. Every compile and link of the build runs so, also when started by hand.
string(JOIN " " emscripten_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3)
set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE "${emscripten_env}")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${emscripten_env}")
# Qt's build helpers read EMSDK at every configure: the emsdk-shaped folder that web.sh makes,
# kept here for a configure that ninja starts by itself.
set(ZELVORIN_EMSDK "$ENV{EMSDK}" CACHE PATH "The emsdk-shaped folder of Debian's emscripten (scripts/emscripten-env.sh)")
if(NOT DEFINED ENV{EMSDK} AND ZELVORIN_EMSDK)
    set(ENV{EMSDK} ${ZELVORIN_EMSDK})
endif()
