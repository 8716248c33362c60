# The faces a browser build brings with it, for a device that has no Japanese face of its own (a
# browser downloads them only there). The Japanese faces are large (Noto Sans CJK holds 65,000
# glyphs in 20 MB), so each is cut to the characters the program and its page can show: those in
# the sources of its windows, its drill and its platform, and of the page's own notices, and
# every printable ASCII character (a hardware keyboard types into the number window). Noto Sans
# CJK is under the SIL Open Font License without a reserved name, so a cut face may keep its
# name; its licence travels with it, in the fonts' name tables and in OFL.txt beside them.
#
#   zelvorin_cut_fonts(<target> <output-dir>)
# adds <target>, which writes the cut faces into <output-dir>:
#   NotoSansCJKjp.otf (proportional, "Noto Sans CJK JP"), NotoSansMonoCJKjp.otf (fixed-pitch,
#   "Noto Sans Mono CJK JP") and OFL.txt.
set(ZELVORIN_CJK_COLLECTION /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
    CACHE FILEPATH "The Noto Sans CJK collection the browser build's faces are cut from")

function(zelvorin_cut_fonts target output_dir)
    find_program(ZELVORIN_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
    file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/ui/*.cpp ${PROJECT_SOURCE_DIR}/ui/*.h
        ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.h
        ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.h
        ${PROJECT_SOURCE_DIR}/resources/web/*.in)
    set(text ${CMAKE_CURRENT_BINARY_DIR}/${target}-characters.txt)
    set(faces ${output_dir}/NotoSansCJKjp.otf ${output_dir}/NotoSansMonoCJKjp.otf)
    # Face 0 of the collection is Noto Sans CJK JP, face 5 Noto Sans Mono CJK JP.
    set(cut ${ZELVORIN_PYTHON3} -m fontTools.subset ${ZELVORIN_CJK_COLLECTION} --text-file=${text}
        --name-IDs=* --name-languages=* --notdef-outline)
    # The list goes to the script with "|" between its items: a ";" would end the command.
    string(REPLACE ";" "|" source_list "${text_sources}")
    add_custom_command(OUTPUT ${faces} ${output_dir}/OFL.txt
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${text} -DSOURCES=${source_list}
                -P ${PROJECT_SOURCE_DIR}/cmake/font-characters.cmake
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
        COMMAND ${cut} --font-number=0 --output-file=${output_dir}/NotoSansCJKjp.otf
        COMMAND ${cut} --font-number=5 --output-file=${output_dir}/NotoSansMonoCJKjp.otf
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/web/OFL.txt ${output_dir}/OFL.txt
        DEPENDS ${text_sources} ${PROJECT_SOURCE_DIR}/cmake/font-characters.cmake
                ${PROJECT_SOURCE_DIR}/resources/web/OFL.txt
        COMMENT "Cutting the Japanese faces to the program's characters"
        VERBATIM)
    add_custom_target(${target} DEPENDS ${faces} ${output_dir}/OFL.txt)
endfunction()
