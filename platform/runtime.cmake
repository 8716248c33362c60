# The run-time library: number texts and conversions, the random source, errors, key codes, the
# clock. Qt Core alone: no window, no bus. The fuzz build includes this file by itself.
set(runtime_dir ${CMAKE_CURRENT_LIST_DIR})
qt_add_library(platform_runtime STATIC
    ${runtime_dir}/clock.cpp ${runtime_dir}/clock.h
    ${runtime_dir}/exception.cpp ${runtime_dir}/exception.h
    ${runtime_dir}/number_conversion.cpp ${runtime_dir}/number_conversion.h
    ${runtime_dir}/random.cpp ${runtime_dir}/random.h
    ${runtime_dir}/virtual_keys.cpp ${runtime_dir}/virtual_keys.h
)
target_link_libraries(platform_runtime PUBLIC Qt6::Core)
zelvorin_public_headers(platform_runtime)
