# File streams and the file routines by name.
target_sources(ponvik_rtl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/filestream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fileutil.cpp
)
