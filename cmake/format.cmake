# `cmake --build <dir> --target format` lays out every C++ source with the checked-in
# .clang-format; the target check_format fails on any difference (the test command runs it).
# Each version of clang-format lays out some code its own way, so the sources have one formatter,
# the same on every machine: the clang-format that the npm package pinned in tools/clang-format
# carries, which `npm ci --prefix tools/clang-format` installs from its lock file on Debian 12
# and 13 alike. It is a build of LLVM 15.0.0 in development (April 2022), static, for x86-64
# Linux, and it lays these sources out exactly as clang-format 14.0.6, which they were written
# with, does; no released clang-format that npm carries does. Where it is missing or another
# build, check_format says that it skips the check and why; ZELVORIN_REQUIRE_FORMAT_CHECK (CI)
# makes that an error instead.
set(ZELVORIN_CLANG_FORMAT_BUILD "15.0.0 (https://github.com/llvm/llvm-project.git 596752863e27e6b4b89e34ecfcf5317a5bf46b52)")
option(ZELVORIN_REQUIRE_FORMAT_CHECK "Fail unless the pinned clang-format can check the format (CI)" OFF)

set(formatter_dir ${PROJECT_SOURCE_DIR}/tools/clang-format)
set(clang_format ${formatter_dir}/node_modules/clang-format/bin/linux_x64/clang-format)
# A new lock file may bring another build: the check below then runs again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${formatter_dir}/package-lock.json)
set(format_skip_reason "")
if(NOT (CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$"))
    set(format_skip_reason "the pinned clang-format is built for x86-64 Linux only, and this machine is \
${CMAKE_HOST_SYSTEM_PROCESSOR} ${CMAKE_HOST_SYSTEM_NAME}")
elseif(NOT EXISTS ${clang_format})
    set(format_skip_reason "the pinned clang-format is not installed (npm ci --prefix tools/clang-format)")
else()
    execute_process(COMMAND ${clang_format} --version
        OUTPUT_VARIABLE clang_format_version OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT clang_format_version STREQUAL "clang-format version ${ZELVORIN_CLANG_FORMAT_BUILD}")
        set(format_skip_reason "${clang_format} is \"${clang_format_version}\", not the pinned \
clang-format ${ZELVORIN_CLANG_FORMAT_BUILD} (npm ci --prefix tools/clang-format)")
    endif()
endif()

file(GLOB_RECURSE format_sources CONFIGURE_DEPENDS
    platform/*.cpp platform/*.h engine/*.cpp engine/*.h ui/*.cpp ui/*.h
    resources/*.cpp resources/*.h tests/*.cpp tests/*.h bench/*.cpp bench/*.h)
if(NOT format_skip_reason)
    add_custom_target(format COMMAND ${clang_format} -i ${format_sources} VERBATIM)
    add_custom_target(check_format COMMAND ${clang_format} --dry-run --Werror ${format_sources} VERBATIM)
elseif(ZELVORIN_REQUIRE_FORMAT_CHECK)
    message(FATAL_ERROR "No format check: ${format_skip_reason}.")
else()
    # Another formatter would lay the sources out its own way: format refuses rather than guess.
    add_custom_target(format COMMAND ${CMAKE_COMMAND} -E echo "No formatter: ${format_skip_reason}."
        COMMAND ${CMAKE_COMMAND} -E false VERBATIM)
    add_custom_target(check_format COMMAND ${CMAKE_COMMAND} -E true
        COMMENT "Skipping the format check: ${format_skip_reason}." VERBATIM)
endif()
