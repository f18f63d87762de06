# The number texts beside the C library's conversions.
add_executable(bench_texts ${CMAKE_CURRENT_LIST_DIR}/bench_texts.cpp)
ponvik_strict(bench_texts)
target_link_libraries(bench_texts PRIVATE ponvik_rtl benchmark::benchmark)
