// Entry of a GUI test program: the toolkit starts before the tests run; death
// tests re-run the program, so they never share the parent's X connection.
// A test program that needs more around its tests registers a global test
// environment before main() runs.
#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/testing.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ui::Application->Title = "Ponvik";
  ui::testing::InitForTests(argc, argv);
  return RUN_ALL_TESTS();
}
