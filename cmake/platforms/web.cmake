# The web: WebAssembly in a browser, built with Debian's emscripten against Qt Core built from
# Debian's source (scripts/web-qt.sh). The page is the platform: the forms and controls are the
# page's own elements (the component layer's page room, platform/page/), driven from C++ through
# emscripten's val, on Qt Core's event loop in the browser; no Qt Gui, no Widgets, no WebGL. The
# screen is kept on through the Screen Wake Lock API. The build makes a site of static files
# (resources/web/), tested by driving it in browsers (tests/web/): no test suite or benchmark is
# built here.
set(ZELVORIN_COMPONENT_ROOM page)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
set(ZELVORIN_BENCH OFF CACHE BOOL "" FORCE)

# The platform's handler guard catches the errors that end a handler, among them the number
# window's conversion error; Qt builds for the web without exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# For browsers only (no Node.js or worker start-up code), and the optimiser's size settings for
# the linked program as well.
add_link_options("SHELL:-s ENVIRONMENT=web" -Oz)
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

# The program's link. Qt links its programs with exception catching off and with the fetch API,
# which the program does not use; as linked items these switches come after Qt's own on the
# command line, where the later one counts. The memory starts small and grows as needed: the
# program takes a few megabytes. Qt's own page for a program (its loader and shell) comes with
# its GUI platform, which this Qt does not have: the program is not finalized as Qt's programs
# are, and the site has a page of its own (resources/web/).
function(zelvorin_platform_program target)
    target_link_libraries(${target} PRIVATE
        -sDISABLE_EXCEPTION_CATCHING=0 -sFETCH=0 -sINITIAL_MEMORY=8MB -sALLOW_MEMORY_GROWTH=1
        -sEXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16)
endfunction()
