# Each library offers its own headers and nothing else: zelvorin_public_headers(<target>) links
# the target's headers into a tree of their own in the build folder, by the same paths they
# have in the sources ("platform/widgets/form.h"), and puts that tree on the include path of the target
# and of whatever links it. A library therefore sees only its own headers and those of the
# libraries it links, and an include that crosses a layer the wrong way does not compile.
function(zelvorin_public_headers target)
    set(tree ${PROJECT_BINARY_DIR}/include/${target})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.h$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE header)
        cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${ZELVORIN_SOURCE_ROOT} OUTPUT_VARIABLE name)
        cmake_path(GET name PARENT_PATH folder)
        file(MAKE_DIRECTORY ${tree}/${folder})
        file(CREATE_LINK ${header} ${tree}/${name} SYMBOLIC COPY_ON_ERROR)
    endforeach()
    target_include_directories(${target} PUBLIC ${tree})
endfunction()
