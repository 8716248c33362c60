# The program's own benchmarks; bench/startup/run.sh builds nothing, it runs them (the start-up
# comparison on a virtual display) and writes bench/results/. None of them is a CTest test.
set(bench_dir ${CMAKE_CURRENT_LIST_DIR})

# Start-up to the first painted main window: the program as ui/main.cpp builds it and its
# plain-Qt twin, each with the same first-paint probe, and the harness that runs them in turn.
qt_add_executable(bench_startup_zelvorin
    ${PROJECT_SOURCE_DIR}/ui/main.cpp
    ${bench_dir}/startup/first_paint_probe.cpp)
target_link_libraries(bench_startup_zelvorin PRIVATE app)

qt_add_executable(bench_startup_twin
    ${bench_dir}/startup/twin.cpp
    ${bench_dir}/startup/first_paint_probe.cpp)
target_link_libraries(bench_startup_twin PRIVATE Qt6::Widgets)
if(TARGET zelvorin_resources)
    target_link_libraries(bench_startup_twin PRIVATE zelvorin_resources)
endif()

add_executable(bench_startup_harness ${bench_dir}/startup/startup_harness.cpp)

# A drill of 20 problems on the real timer, about a minute: when each problem and answer came.
qt_add_executable(bench_timetable ${bench_dir}/bench_timetable.cpp)
target_link_libraries(bench_timetable PRIVATE app)

# One Start click, set building included, for each kind of problem.
qt_add_executable(bench_drill ${bench_dir}/bench_drill.cpp)
target_link_libraries(bench_drill PRIVATE app Qt6::Test)

# Suspending and resuming the X server's screen saver, on a virtual display.
qt_add_executable(bench_screen_saver ${bench_dir}/bench_screen_saver.cpp)
target_link_libraries(bench_screen_saver PRIVATE platform_desktop Qt6::Widgets Qt6::Test)
