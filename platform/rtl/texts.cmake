# Dates, times and the number texts.
target_sources(ponvik_rtl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/datetime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decimal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numtext.cpp
)
