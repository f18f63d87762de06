# The newest 50 lines of a large work log, beside tail -n 50.
add_executable(bench_worklog ${CMAKE_CURRENT_LIST_DIR}/worklog_bench.cpp)
ponvik_strict(bench_worklog)
target_link_libraries(bench_worklog PRIVATE ponvik_worklog benchmark::benchmark)
