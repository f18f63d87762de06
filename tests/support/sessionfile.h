#pragma once
// The settings file "./session" in tests: its text as the program writes it,
// and a modification time long past that shows whether it was rewritten.

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include <gtest/gtest.h>

namespace testutil {

// The file with these three attribute texts.
inline std::string Session(const std::string& first, const std::string& checked, const std::string& cost,
                           const std::string& version = "1.0") {
  return "<?xml version=\"" + version + "\"?>\n<CONFIG>\n  <TApplication>\n    <Form1 FirstTarif_Value=\"" + first +
         "\" cbxOkrugl_Checked=\"" + checked + "\" Stoimost1Min_Value=\"" + cost + "\"/>\n  </TApplication>\n</CONFIG>\n";
}

// 2001-01-01 00:00:00 UTC.
inline constexpr time_t kAged = 978307200;

// Gives the file the aged modification time, so that any rewrite shows.
inline void Age(const std::string& name) {
  const struct timespec times[2] = {{kAged, 0}, {kAged, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

// Whether the file still has the aged modification time.
inline bool IsAged(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && st.st_mtim.tv_sec == kAged && st.st_mtim.tv_nsec == 0;
}

}  // namespace testutil
