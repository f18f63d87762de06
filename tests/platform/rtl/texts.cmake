# Dates, times and the number texts.
ponvik_unit_test(test_rtl_datetime ${CMAKE_CURRENT_LIST_DIR}/test_datetime.cpp)
target_link_libraries(test_rtl_datetime PRIVATE ponvik_rtl)
ponvik_unit_test(test_rtl_numtext ${CMAKE_CURRENT_LIST_DIR}/test_numtext.cpp)
target_link_libraries(test_rtl_numtext PRIVATE ponvik_rtl)
ponvik_unit_test(test_rtl_texts_locale ${CMAKE_CURRENT_LIST_DIR}/test_texts_locale.cpp)
target_link_libraries(test_rtl_texts_locale PRIVATE ponvik_rtl)
