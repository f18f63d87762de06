# File streams and the file routines by name, on real files.
ponvik_unit_test(test_filestream ${CMAKE_CURRENT_LIST_DIR}/filestream_test.cpp)
target_link_libraries(test_filestream PRIVATE ponvik_rtl)
target_include_directories(test_filestream PRIVATE ${PROJECT_SOURCE_DIR})

ponvik_unit_test(test_fileutil ${CMAKE_CURRENT_LIST_DIR}/fileutil_test.cpp)
target_link_libraries(test_fileutil PRIVATE ponvik_rtl)
target_include_directories(test_fileutil PRIVATE ${PROJECT_SOURCE_DIR})
