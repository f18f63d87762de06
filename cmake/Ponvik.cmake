# Shared build helpers for the project's own targets.

include(GoogleTest)

# Strict warnings on our own code only; CI also makes them errors (PONVIK_WERROR).
function(ponvik_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(PONVIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# ponvik_embed(<target> <symbol> <file>)
# Compiles <file> into <target> as `extern const unsigned char <symbol>[]` with
# `extern const std::size_t <symbol>_size`; the data is followed by a zero byte,
# so a text file can also be read as a C string.
function(ponvik_embed target symbol file)
  get_filename_component(abs "${file}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DSYMBOL=${symbol}
            -P "${PROJECT_SOURCE_DIR}/cmake/embed.cmake"
    DEPENDS "${abs}" "${PROJECT_SOURCE_DIR}/cmake/embed.cmake"
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()

# A test program of plain unit tests: every case becomes a CTest test.
function(ponvik_unit_test target)
  add_executable(${target} ${ARGN})
  ponvik_strict(${target})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# A test program that needs an X display: it runs as one CTest test on an
# X server of its own (tests/with-xvfb.sh), so GUI tests never share a display.
function(ponvik_gui_test target)
  add_executable(${target} ${ARGN})
  ponvik_strict(${target})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  add_test(NAME ${target}
    COMMAND "${PROJECT_SOURCE_DIR}/tests/with-xvfb.sh" $<TARGET_FILE:${target}>)
  set_tests_properties(${target} PROPERTIES TIMEOUT 600
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;PONVIK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
