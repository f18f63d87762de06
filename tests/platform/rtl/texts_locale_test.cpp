// The texts do not change when the process runs in a locale whose decimal
// separator is a comma, as GTK's start-up sets it from the environment.

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace {

bool DecimalComma() { return std::string(std::localeconv()->decimal_point) == ","; }

// Makes a locale with a decimal comma current and returns its name, or an
// empty string when the machine has none. When none is installed but the
// locale sources are, one is compiled into a private directory.
class CommaLocale {
 public:
  CommaLocale() {
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_ALL, name) && DecimalComma()) {
        name_ = name;
        return;
      }
    }
    std::setlocale(LC_ALL, "C");
    if (!std::filesystem::exists("/usr/share/i18n/locales/ru_RU") || std::system("command -v localedef >/dev/null 2>&1") != 0)
      return;
    std::string templ = (std::filesystem::temp_directory_path() / "ponvik-locale-XXXXXX").string();
    if (!mkdtemp(templ.data())) return;
    dir_ = templ;
    const std::string command = "localedef -i ru_RU -f UTF-8 '" + dir_ + "/ru_RU.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(dir_ + "/ru_RU.UTF-8")) return;
    setenv("LOCPATH", dir_.c_str(), 1);
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") && DecimalComma()) name_ = "ru_RU.UTF-8 (compiled for the test)";
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::string dir_;
};

// Every service's text for a spread of values, failures as their messages.
std::vector<std::string> AllTexts() {
  std::vector<std::string> out;
  auto attempt = [&](const std::function<std::string()>& f) {
    try {
      out.push_back(f());
    } catch (const rtl::EConvertError& e) {
      out.push_back("error: " + e.Message());
    }
  };
  std::mt19937_64 rng(37);
  std::uniform_real_distribution<double> exponent(-8, 20);
  std::vector<double> values = {0, 1.5, 10, 12.5, 1234.56, 1e15, 0.00001, 0.000001, 1.0 / 3, -2.5, 123456789012345678.0};
  for (int i = 0; i < 2000; ++i) values.push_back(std::pow(10.0, exponent(rng)));
  for (const double v : values) {
    out.push_back(rtl::FloatToStr(v));
    out.push_back(rtl::FloatToStrExtended(static_cast<long double>(v) * 3));
    attempt([&] { return rtl::FloatToStrExtended(rtl::StrToFloat(rtl::FloatToStr(v))); });
    out.push_back(rtl::TimeToStr(v) + " " + rtl::DateTimeToStr(40000 + v / 1e20));
  }
  for (const char* text : {"1.5", "0,00", "1.5E+15", " 2.25 ", ".5", "1,5", "5."})
    attempt([&] { return rtl::FloatToStr(static_cast<double>(rtl::StrToFloat(text))); });
  for (const char* text : {"1440", " -7", "$FF", "1 440", "1,440"})
    attempt([&] { return rtl::IntToStr(rtl::StrToInt(text)); });
  for (const char* text : {"12:30:15", "10.30", "24:00:00", "1:2 pm"})
    attempt([&] { return rtl::TimeToStr(rtl::StrToTime(text)); });
  out.push_back(rtl::IntToStr(std::int64_t{-1234567890123}));
  out.push_back(rtl::DateToStr(rtl::EncodeDate(2010, 3, 5)));
  return out;
}

TEST(TextsUnderACommaLocale, AreTheSameAsInTheCLocale) {
  std::setlocale(LC_ALL, "C");
  const std::vector<std::string> plain = AllTexts();
  CommaLocale comma;
  if (comma.Name().empty()) GTEST_SKIP() << "no locale with a decimal comma is installed or can be compiled here";
  ASSERT_TRUE(DecimalComma());
  const std::vector<std::string> underComma = AllTexts();
  ASSERT_EQ(underComma.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(underComma[i], plain[i]) << "in " << comma.Name();
  EXPECT_EQ(rtl::FloatToStr(1.5), "1.5");
  EXPECT_EQ(rtl::StrToFloat("1.5"), 1.5L);
  EXPECT_THROW(rtl::StrToFloat("1,5"), rtl::EConvertError);
}

}  // namespace
