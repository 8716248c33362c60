# What the program's build and the fuzz build share: the language, the warnings, Qt's strict
# switches, and the walls between the layers.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

option(ZELVORIN_WERROR "Treat compiler warnings as errors (CI)" OFF)
add_compile_options(-Wall -Wextra $<$<BOOL:${ZELVORIN_WERROR}>:-Werror>)
# Strings are UTF-16 QStrings; an accidental narrowing conversion from char* is a bug here.
# Every connection names a context object, so no slot outlives what it works on (Qt 6.7 and
# later reject a connection without one; older Qt ignores the switch).
add_compile_definitions(QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS QT_NO_CONTEXTLESS_CONNECT)

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH ZELVORIN_SOURCE_ROOT)

# Headers are included by their folder ("platform/widgets/form.h"), and each library offers its
# own and nothing else: zelvorin_public_headers(<target>) links the target's headers into a tree
# of their own in the build folder, by the same paths they have in the sources, and puts that
# tree on the include path of the target and of whatever links it. A library therefore sees only
# its own headers and those of the libraries it links, and an include that crosses a layer the
# wrong way does not compile.
#
# zelvorin_public_headers(<target> AS <folder>) offers them under <folder>/ as well, by their file
# names: each room of the component layer offers its forms and controls as "components/form.h",
# which the windows include whatever the platform.
function(zelvorin_public_headers target)
    cmake_parse_arguments(ARG "" "AS" "" ${ARGN})
    set(tree ${PROJECT_BINARY_DIR}/include/${target})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.h$")
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE header)
            cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${ZELVORIN_SOURCE_ROOT} OUTPUT_VARIABLE name)
            cmake_path(GET name PARENT_PATH folder)
            file(MAKE_DIRECTORY ${tree}/${folder})
            file(CREATE_LINK ${header} ${tree}/${name} SYMBOLIC COPY_ON_ERROR)
            if(ARG_AS)
                cmake_path(GET header FILENAME file_name)
                file(MAKE_DIRECTORY ${tree}/${ARG_AS})
                file(CREATE_LINK ${header} ${tree}/${ARG_AS}/${file_name} SYMBOLIC COPY_ON_ERROR)
            endif()
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${tree})
endfunction()

# The same for Qt's modules. A library sees the bare headers (<QWidget>) of the modules it links
# only, but Qt's include root is on every include path, so <QtWidgets/QWidget> would still be
# found. Every header of a module includes the module's global header first:
# zelvorin_qt_wall(<target> <module>...) puts an #error in place of those of the modules named,
# in front of Qt's, for the target's own sources.
function(zelvorin_qt_wall target)
    set(wall ${PROJECT_BINARY_DIR}/include/${target}-qt-wall)
    foreach(module IN LISTS ARGN)
        string(TOLOWER ${module} lower)
        file(CONFIGURE OUTPUT ${wall}/Qt${module}/qt${lower}global.h
            CONTENT "#error \"${target} does not use Qt ${module}\"\n")
    endforeach()
    target_include_directories(${target} BEFORE PRIVATE ${wall})
endfunction()
