/*
 * Exercises xml::SessionStorage, which restores and saves a form's settings as attributes of
 * CONFIG/TApplication/Form1 in ./session. A semicolon-separated property list is resolved through
 * a callback to StoredProperty objects, and each entry is stored as an attribute named
 * Component_Property. Restore sets only the properties whose attribute is found and readable. Save
 * reads the file again, keeps content it does not own and rewrites the file only when some stored
 * text would change. Failures of either step must leave both the file and the form as they were.
 */
#include "platform/xml/session_storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/xml/reader.h"
#include "tests/platform/xml/utf16.h"
#include "tests/support/sessionfile.h"
#include "tests/support/testutil.h"

namespace {

using testutil::Age;
using testutil::IsAged;
using testutil::Session;

// A float spin edit's Value with the real limits 0 .. 999999.
class Amount : public xml::StoredProperty {
 public:
  // Reports itself as not boolean, so the float pair carries the value and the boolean members do
  // nothing.
  bool IsBoolean() const override { return false; }
  bool GetBoolean() const override { return false; }
  void SetBoolean(bool) override {}
  double GetFloat() const override { return value; }
  // Clamps to 0..999999, so a stored "-5" restores as 0 and "2000000" restores as 999999; the long
  // double is narrowed only after the clamp.
  void SetFloat(long double v) override {
    if (v < 0) v = 0;
    if (v > 999999) v = 999999;
    value = static_cast<double>(v);
  }
  double value = 0;
};

// A check box's Checked.
class Check : public xml::StoredProperty {
 public:
  // Reports itself as boolean, so the boolean pair carries the value and the float members do
  // nothing.
  bool IsBoolean() const override { return true; }
  bool GetBoolean() const override { return checked; }
  void SetBoolean(bool v) override { checked = v; }
  double GetFloat() const override { return 0; }
  void SetFloat(long double) override {}
  bool checked = false;
};

// The three settings of the main window.
struct Form {
  Check cbxOkrugl;
  Amount FirstTarif;
  Amount Stoimost1Min;

  xml::PropertyResolver Resolver() {
    // Maps each component and property pair to its field by exact name; any other pair gives
    // nullptr, which Restore and Save report as naming no stored property. The lambda captures
    // this, so it must not outlive its Form.
    return [this](const std::string& component, const std::string& property) -> xml::StoredProperty* {
      if (component == "cbxOkrugl" && property == "Checked") return &cbxOkrugl;
      if (component == "FirstTarif" && property == "Value") return &FirstTarif;
      if (component == "Stoimost1Min" && property == "Value") return &Stoimost1Min;
      return nullptr;
    };
  }
};

// The order of the entries here is not the attribute order in the file, which follows name length.
constexpr const char* kSessionProperties = "cbxOkrugl.Checked;FirstTarif.Value;Stoimost1Min.Value";

// A new storage is built for each call, so no Restore or Save sees state from an earlier one; the
// relative path resolves against the current directory.
xml::SessionStorage Storage() { return xml::SessionStorage("./session", {"TApplication", "Form1"}); }
void Restore(Form& form) { Storage().Restore(kSessionProperties, form.Resolver()); }
void Save(Form& form) { Storage().Save(kSessionProperties, form.Resolver()); }

// Reads a fixture from the directory named by PONVIK_XML_FIXTURES.
std::string Fixture(const std::string& name) { return testutil::ReadFile(std::string(PONVIK_XML_FIXTURES) + "/" + name); }

bool Exists(const std::string& name) {
  // Uses lstat, so a symlink counts as present even when its target does not.
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0;
}

// Sorted names make the listings comparable; the tests use them to show that no other file is left
// beside session.
std::vector<std::string> DirectoryEntries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The message of the exception of type E that f raises, or a note saying what happened instead.
template <typename E>
std::string MessageOf(const std::function<void()>& f) {
  // E is caught first, so any other std::exception yields a note instead of a message; anything
  // not derived from std::exception propagates.
  try {
    f();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("another exception: ") + e.what();
  }
  return "no exception";
}

class SessionStorageTest : public ::testing::Test {
 protected:
  // A fixed umask makes the created file's mode independent of the caller's; TearDown puts the
  // previous umask back.
  void SetUp() override { oldMask_ = ::umask(022); }
  void TearDown() override { ::umask(oldMask_); }

  // Writes the file as another program left it, aged.
  void Given(const std::string& bytes) {
    // Age is applied after writing, and later IsAged checks use it to show that no step rewrote
    // the file.
    testutil::WriteFile("session", bytes);
    Age("session");
  }
  std::string Contents() const { return testutil::ReadFile("session"); }

  testutil::TempDir dir_;
  Form form_;

 private:
  mode_t oldMask_ = 0;
};

TEST_F(SessionStorageTest, FirstRunRestoresNothingAndCreatesNothingThenSaveWritesTheFile) {
  // With no file, Restore keeps the defaults and must not create one.
  Restore(form_);
  EXPECT_FALSE(Exists("session"));
  EXPECT_FALSE(form_.cbxOkrugl.checked);
  EXPECT_EQ(form_.FirstTarif.value, 0);
  EXPECT_EQ(form_.Stoimost1Min.value, 0);

  Save(form_);
  EXPECT_EQ(Contents(), Fixture("first-run.session"));
  // The file is 155 bytes with zero values against 158 for the example: "10" and "1.5" are one and
  // two characters longer than "0", and "1" is as long.
  EXPECT_EQ(Contents().size(), 155u);
  struct stat st {};
  ASSERT_EQ(::stat("session", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);  // 0666 less the umask 022
  // Only session remains, so nothing written on the way to it is left behind.
  EXPECT_EQ(DirectoryEntries(dir_.Path()), std::vector<std::string>{"session"});
}

TEST_F(SessionStorageTest, TheExampleFileIsWrittenAndRestored) {
  form_.cbxOkrugl.checked = true;
  form_.FirstTarif.value = 10;
  form_.Stoimost1Min.value = 1.5;
  Save(form_);
  EXPECT_EQ(Contents(), Fixture("example.session"));
  EXPECT_EQ(Contents().size(), 158u);

  Form next;
  Restore(next);
  EXPECT_TRUE(next.cbxOkrugl.checked);
  EXPECT_EQ(next.FirstTarif.value, 10);
  EXPECT_EQ(next.Stoimost1Min.value, 1.5);
}

TEST_F(SessionStorageTest, ARunThatChangesNothingLeavesTheFileUntouched) {
  Given(Fixture("example.session"));
  Restore(form_);
  // A Save after a Restore with no change must not rewrite the file: the bytes are equal and the
  // file still counts as aged.
  Save(form_);
  EXPECT_EQ(Contents(), Fixture("example.session"));
  EXPECT_TRUE(IsAged("session"));

  // Unticking and ticking again, and a price changed and changed back.
  form_.cbxOkrugl.checked = false;
  // Values are compared at save time, so changes undone before the save leave nothing to write.
  form_.cbxOkrugl.checked = true;
  form_.Stoimost1Min.value = 2;
  form_.Stoimost1Min.value = 1.5;
  Save(form_);
  EXPECT_EQ(Contents(), Fixture("example.session"));
  EXPECT_TRUE(IsAged("session"));
}

TEST_F(SessionStorageTest, AnotherAttributeOrderIsKeptUntilAValueChanges) {
  const std::string given =
      "<?xml version=\"1.0\"?>\n<CONFIG>\n  <TApplication>\n"
      "    <Form1 Stoimost1Min_Value=\"1.5\" Notes=\"hall 2\" cbxOkrugl_Checked=\"1\" FirstTarif_Value=\"10\"/>\n"
      "  </TApplication>\n</CONFIG>\n";
  Given(given);
  Restore(form_);
  EXPECT_TRUE(form_.cbxOkrugl.checked);
  EXPECT_EQ(form_.FirstTarif.value, 10);
  EXPECT_EQ(form_.Stoimost1Min.value, 1.5);
  // The foreign attribute order and the unknown Notes attribute survive a save that changes
  // nothing.
  Save(form_);
  EXPECT_EQ(Contents(), given);
  EXPECT_TRUE(IsAged("session"));

  form_.FirstTarif.value = 12;
  // Once a value changes, the attributes are written in length order, Notes (5), FirstTarif_Value
  // (16), cbxOkrugl_Checked (17) and Stoimost1Min_Value (18), and Notes keeps its value.
  Save(form_);
  EXPECT_EQ(Contents(),
            "<?xml version=\"1.0\"?>\n<CONFIG>\n  <TApplication>\n"
            "    <Form1 Notes=\"hall 2\" FirstTarif_Value=\"12\" cbxOkrugl_Checked=\"1\" Stoimost1Min_Value=\"1.5\"/>\n"
            "  </TApplication>\n</CONFIG>\n");
}

TEST_F(SessionStorageTest, AFileFromAnotherEditorIsReadAndRewrittenInOurLayout) {
  Given(Fixture("editor-crlf.session"));
  Restore(form_);
  EXPECT_TRUE(form_.cbxOkrugl.checked);
  EXPECT_EQ(form_.FirstTarif.value, 20);
  EXPECT_EQ(form_.Stoimost1Min.value, 2.5);
  Save(form_);
  // An unchanged save keeps the other editor's bytes as they are; a change rewrites the whole file
  // in the writer's layout.
  EXPECT_EQ(Contents(), Fixture("editor-crlf.session"));

  form_.FirstTarif.value = 25;
  Save(form_);
  EXPECT_EQ(Contents(), Fixture("editor-crlf.rewritten"));
}

TEST_F(SessionStorageTest, AnIso88591FileIsRewrittenInUtf8) {
  Given(Fixture("latin1.session"));
  Restore(form_);
  EXPECT_FALSE(form_.cbxOkrugl.checked);
  EXPECT_EQ(form_.FirstTarif.value, 5);
  EXPECT_EQ(form_.Stoimost1Min.value, 0.7);
  // While the values match, nothing is rewritten, so the file stays ISO-8859-1 until the tick
  // changes.
  Save(form_);
  EXPECT_TRUE(IsAged("session"));

  form_.cbxOkrugl.checked = true;
  Save(form_);
  EXPECT_EQ(Contents(), Fixture("latin1.rewritten"));
}

TEST_F(SessionStorageTest, AUtf16FileIsReadAndRewrittenInUtf8) {
  for (bool bigEndian : {false, true}) {
    Form form;
    // Both byte orders are read from the same content; after a change, the file is compared to the
    // UTF-8 form that Session produces.
    Given(xmltest::Utf16(Session("10", "1", "1.5"), bigEndian));
    Restore(form);
    EXPECT_TRUE(form.cbxOkrugl.checked);
    EXPECT_EQ(form.FirstTarif.value, 10);
    EXPECT_EQ(form.Stoimost1Min.value, 1.5);
    Save(form);
    EXPECT_TRUE(IsAged("session"));

    form.Stoimost1Min.value = 2;
    Save(form);
    EXPECT_EQ(Contents(), Session("10", "1", "2"));
  }
}

TEST_F(SessionStorageTest, Version11IsKept) {
  // The fourth Session argument is the declared version, and a rewrite keeps "1.1" instead of
  // going back to "1.0".
  Given(Session("10", "1", "1.5", "1.1"));
  Restore(form_);
  form_.FirstTarif.value = 11;
  Save(form_);
  EXPECT_EQ(Contents(), Session("11", "1", "1.5", "1.1"));
}

struct AmountCase {
  std::string stored;  // the text of FirstTarif_Value in the file
  double before;       // the amount before restoring
  double restored;
  std::string saved;   // the text in the file after the next save
};

TEST_F(SessionStorageTest, RestoringAmounts) {
  // Blanks around the text are ignored. A comma, letters, an empty text or an overflow such as
  // 1e5000 are unreadable and leave the amount as it was. Clamping, 1e3 and 10.0 change the
  // amount, and a changed amount is saved in plain form, such as 1000 or 10.
  const AmountCase cases[] = {
      {" 12.5 ", 0, 12.5, "12.5"},
      {"\t12.5\r\n", 0, 12.5, "12.5"},
      {"12,5", 0, 0, "0"},
      {"twelve", 0, 0, "0"},
      {"", 0, 0, "0"},
      {"twelve", 7, 7, "7"},  // an unreadable text leaves the amount as it was
      {"1e3", 0, 1000, "1000"},
      {"-5", 3, 0, "0"},
      {"2000000", 0, 999999, "999999"},
      {"999999", 0, 999999, "999999"},
      {"10.0", 0, 10, "10"},
      {"1e5000", 4, 4, "4"},
      {"0e5000", 4, 0, "0"},
      // Texts that read back to the same text are left as they are.
      {"33.33", 0, 33.33, "33.33"},
      {"0.7", 0, 0.7, "0.7"},
      {"12.34", 0, 12.34, "12.34"},
      {"33.3299999999999", 0, 33.3299999999999, "33.3299999999999"},
  };
  for (const auto& c : cases) {
    Given(Session(c.stored, "0", "0"));
    Form form;
    form.FirstTarif.value = c.before;
    Restore(form);
    EXPECT_EQ(form.FirstTarif.value, c.restored) << "stored \"" << c.stored << "\"";
    Save(form);
    EXPECT_EQ(Contents(), Session(c.saved, "0", "0")) << "stored \"" << c.stored << "\"";
    // The file is rewritten exactly when the stored text differs from the text the value is saved
    // as, so " 12.5 " is rewritten as "12.5" even though the value stays the same.
    EXPECT_EQ(IsAged("session"), c.stored == c.saved) << "stored \"" << c.stored << "\"";
  }
}

TEST_F(SessionStorageTest, TheCostOfAMinuteIsLimitedToo) {
  Given(Session("0", "0", "2000000"));
  Restore(form_);
  EXPECT_EQ(form_.Stoimost1Min.value, 999999);
}

struct RoundingCase {
  std::string stored;
  bool ticked;
};

TEST_F(SessionStorageTest, RestoringRoundingTicksForEveryWholeNumberThatIsNoMultipleOf256) {
  // Any whole number ticks the box unless it is a multiple of 256: 257 leaves 1 and ticks, while
  // 512, -256 and 4294967296 = 2^32 do not. Texts that are not whole numbers, such as "1.0",
  // "true" or "", untick it.
  const RoundingCase cases[] = {
      {"1", true},    {"2", true},     {"-1", true},    {" 1\t", true}, {"257", true},
      {"0", false},   {"256", false},  {"-256", false}, {"512", false}, {"$100", false},
      {"true", false}, {"", false},    {"1.0", false},  {"4294967296", false},
  };
  for (const auto& c : cases) {
    Given(Session("0", c.stored, "0"));
    Form form;
    // Starting from the opposite state proves that Restore set the value instead of leaving it.
    form.cbxOkrugl.checked = !c.ticked;
    Restore(form);
    EXPECT_EQ(form.cbxOkrugl.checked, c.ticked) << "stored \"" << c.stored << "\"";
    Save(form);
    const std::string saved = c.ticked ? "1" : "0";
    EXPECT_EQ(Contents(), Session("0", saved, "0")) << "stored \"" << c.stored << "\"";
    // A stored "1" or "0" is left in place; any other text, " 1\t" included, is rewritten as 1 or
    // 0.
    EXPECT_EQ(IsAged("session"), c.stored == saved) << "stored \"" << c.stored << "\"";
  }
}

TEST_F(SessionStorageTest, MissingElementsAndAttributesKeepTheValuesAndAreAddedAtTheSave) {
  // Without a TApplication element, Restore changes nothing, and Save appends TApplication/Form1
  // after the existing children with all three attributes.
  Given("<?xml version=\"1.0\"?>\n<CONFIG>\n  <Other a=\"1\"/>\n</CONFIG>\n");
  form_.FirstTarif.value = 3;
  Restore(form_);
  EXPECT_EQ(form_.FirstTarif.value, 3);
  Save(form_);
  EXPECT_EQ(Contents(),
            "<?xml version=\"1.0\"?>\n<CONFIG>\n  <Other a=\"1\"/>\n  <TApplication>\n"
            "    <Form1 FirstTarif_Value=\"3\" cbxOkrugl_Checked=\"0\" Stoimost1Min_Value=\"0\"/>\n"
            "  </TApplication>\n</CONFIG>\n");

  // Form1 exists with one attribute and a text child; the missing attributes keep the form's
  // values and are added at the save, and the text stays.
  Given("<CONFIG><TApplication><Form1 Stoimost1Min_Value=\"2\">text</Form1></TApplication></CONFIG>");
  Form form;
  form.cbxOkrugl.checked = true;
  Restore(form);
  EXPECT_TRUE(form.cbxOkrugl.checked);
  EXPECT_EQ(form.Stoimost1Min.value, 2);
  Save(form);
  EXPECT_EQ(Contents(),
            "<?xml version=\"1.0\"?>\n<CONFIG>\n  <TApplication>\n"
            "    <Form1 FirstTarif_Value=\"0\" cbxOkrugl_Checked=\"1\" Stoimost1Min_Value=\"2\">text</Form1>\n"
            "  </TApplication>\n</CONFIG>\n");
}

TEST_F(SessionStorageTest, OfTwoElementsOfOneNameTheFirstIsUsed) {
  // Only the first TApplication is read and updated; the second keeps its content, while the first
  // gains the two attributes it lacked.
  const std::string given =
      "<CONFIG><TApplication><Form1 FirstTarif_Value=\"1\"/></TApplication>"
      "<TApplication><Form1 FirstTarif_Value=\"2\"/></TApplication></CONFIG>";
  Given(given);
  Restore(form_);
  EXPECT_EQ(form_.FirstTarif.value, 1);
  form_.FirstTarif.value = 5;
  Save(form_);
  EXPECT_EQ(Contents(),
            "<?xml version=\"1.0\"?>\n<CONFIG>\n"
            "  <TApplication>\n    <Form1 FirstTarif_Value=\"5\" cbxOkrugl_Checked=\"0\" Stoimost1Min_Value=\"0\"/>\n"
            "  </TApplication>\n"
            "  <TApplication>\n    <Form1 FirstTarif_Value=\"2\"/>\n  </TApplication>\n</CONFIG>\n");
}

TEST_F(SessionStorageTest, SaveReadsTheFileAsItIsAtThatMoment) {
  Given(Fixture("example.session"));
  Restore(form_);
  // Another instance saved meanwhile and added content of its own.
  Given(
      "<CONFIG><Extra/><TApplication><Form1 FirstTarif_Value=\"99\" cbxOkrugl_Checked=\"1\" "
      "Stoimost1Min_Value=\"1.5\"/></TApplication></CONFIG>");
  Save(form_);
  EXPECT_EQ(Contents(),
            "<?xml version=\"1.0\"?>\n<CONFIG>\n  <Extra/>\n  <TApplication>\n"
            "    <Form1 FirstTarif_Value=\"10\" cbxOkrugl_Checked=\"1\" Stoimost1Min_Value=\"1.5\"/>\n"
            "  </TApplication>\n</CONFIG>\n");
}

TEST_F(SessionStorageTest, AnEntryWithoutAPropertyIsAProgrammingError) {
  const struct {
    const char* properties;
    const char* message;
  } cases[] = {
      {"cbxOkrugl.Checked;Nothing.Value", "Session property \"Nothing.Value\" names no stored property"},
      {"FirstTarif.Text", "Session property \"FirstTarif.Text\" names no stored property"},
      {"FirstTarif", "Session property \"FirstTarif\" is not of the form Component.Property"},
  };
  // Each bad list fails the same way in both steps, and no file is created.
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf<rtl::Exception>([&] { Storage().Restore(c.properties, form_.Resolver()); }), c.message);
    EXPECT_EQ(MessageOf<rtl::Exception>([&] { Storage().Save(c.properties, form_.Resolver()); }), c.message);
    EXPECT_FALSE(Exists("session"));
  }
  // Found before the file is read: nothing is restored.
  Given(Fixture("example.session"));
  EXPECT_THROW(Storage().Restore("cbxOkrugl.Checked;Nothing.Value", form_.Resolver()), rtl::Exception);
  EXPECT_FALSE(form_.cbxOkrugl.checked);
}

struct BrokenCase {
  const char* what;
  std::string bytes;
  std::string message;
  bool readError;  // an EXMLReadError rather than another rtl::Exception
};

TEST_F(SessionStorageTest, ABrokenFileFailsBothStepsAndStaysAsItWas) {
  const BrokenCase cases[] = {
      {"empty", "", "In 'file:./session' (line 1 pos 1): Root element is missing", true},
      {"cut in a tag", "<?xml version=\"1.0\"?>\n<CONFIG>\n  <TApplication>\n    <Form1 FirstTarif_Val",
       "In 'file:./session' (line 4 pos 26): Specification mandates value for attribute FirstTarif_Val", true},
      {"root config", "<?xml version=\"1.0\"?>\n<config>\n  <TApplication>\n    <Form1 FirstTarif_Value=\"10\"/>\n"
                      "  </TApplication>\n</config>\n",
       "XML file has wrong root element name", false},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n<CONFIG/>\n",
       "In 'file:./session' (line 1 pos 38): Encoding 'KOI8-R' is not supported", true},
  };
  // Each broken file makes both steps throw, and the amount stays 1 while the bytes and the age
  // stay unchanged; a root named config is refused because names compare exactly.
  for (const auto& c : cases) {
    Given(c.bytes);
    Form form;
    form.FirstTarif.value = 1;
    const auto restore = [&] { Restore(form); };
    const auto save = [&] { Save(form); };
    if (c.readError) {
      EXPECT_EQ(MessageOf<xml::EXMLReadError>(restore), c.message) << c.what;
      EXPECT_EQ(MessageOf<xml::EXMLReadError>(save), c.message) << c.what;
    } else {
      EXPECT_EQ(MessageOf<rtl::Exception>(restore), c.message) << c.what;
      EXPECT_EQ(MessageOf<rtl::Exception>(save), c.message) << c.what;
    }
    EXPECT_EQ(form.FirstTarif.value, 1) << c.what;
    EXPECT_EQ(Contents(), c.bytes) << c.what;
    EXPECT_TRUE(IsAged("session")) << c.what;
  }
}

TEST_F(SessionStorageTest, AFileWithADocumentTypeIsRefusedWithoutReadingAnythingElse) {
  testutil::WriteFile("secret", "TOP-SECRET-42");
  // The entity would pull in the secret file, but reading stops at the DOCTYPE, so the amount
  // keeps 0.
  Given("<?xml version=\"1.0\"?>\n<!DOCTYPE CONFIG [<!ENTITY s SYSTEM \"file://" + dir_.File("secret") +
        "\">]>\n<CONFIG><TApplication><Form1 FirstTarif_Value=\"&s;\"/></TApplication></CONFIG>\n");
  const std::string message = MessageOf<xml::EXMLReadError>([&] { Restore(form_); });
  EXPECT_EQ(message, "In 'file:./session' (line 2 pos 18): Document type declarations are not supported");
  EXPECT_EQ(form_.FirstTarif.value, 0);
}

TEST_F(SessionStorageTest, AnExclusiveLockOfAnotherProcessMakesTheFileUnreadable) {
  Given(Fixture("example.session"));
  {
    // A child process holds the flock lock for the lifetime of holder; meanwhile both steps fail
    // to open the file and its bytes stay the same.
    testutil::ChildLock holder("session", LOCK_EX);
    ASSERT_TRUE(holder.Held());
    EXPECT_EQ(MessageOf<rtl::EFOpenError>([&] { Restore(form_); }), "Unable to open file \"./session\"");
    form_.FirstTarif.value = 3;
    EXPECT_EQ(MessageOf<rtl::EFOpenError>([&] { Save(form_); }), "Unable to open file \"./session\"");
    EXPECT_EQ(Contents(), Fixture("example.session"));
  }
  Form form;
  Restore(form);  // the lock is gone
  EXPECT_EQ(form.FirstTarif.value, 10);
}

TEST_F(SessionStorageTest, ASharedLockOfAnotherProcessHindersNeither) {
  Given(Fixture("example.session"));
  // Under a shared lock both Restore and Save proceed, and the changed amount is written.
  testutil::ChildLock holder("session", LOCK_SH);
  ASSERT_TRUE(holder.Held());
  Restore(form_);
  EXPECT_EQ(form_.FirstTarif.value, 10);
  form_.FirstTarif.value = 11;
  Save(form_);
  EXPECT_EQ(Contents(), Session("11", "1", "1.5"));
}

// Outcomes of a step run in a child process.
enum Outcome { kDone = 0, kNoError = 1, kWrongMessage = 2, kOtherError = 3 };

// Turns a step's result into an Outcome, so that it can serve as a child's exit status; only an
// EFCreateError with the expected message gives kDone.
int ExpectCreateError(const std::function<void()>& step) {
  try {
    step();
  } catch (const rtl::EFCreateError& e) {
    return std::string(e.what()) == "Unable to create file \"./session\"" ? kDone : kWrongMessage;
  } catch (...) {
    return kOtherError;
  }
  return kNoError;
}

TEST_F(SessionStorageTest, AReadOnlyFileFailsTheSaveOnlyWhenASettingChanged) {
  Given(Fixture("example.session"));
  ASSERT_EQ(::chmod("session", 0444), 0);
  // Each step runs unprivileged, so the 0444 mode applies. The first child changes nothing and
  // must succeed; the second unticks the box and must fail to create.
  EXPECT_EQ(testutil::RunUnprivileged([] {
              Form form;
              Restore(form);
              Save(form);
              return kDone;
            }),
            kDone);
  EXPECT_EQ(testutil::RunUnprivileged([] {
              Form form;
              Restore(form);
              form.cbxOkrugl.checked = false;
              return ExpectCreateError([&] { Save(form); });
            }),
            kDone);
  EXPECT_EQ(Contents(), Fixture("example.session"));
  EXPECT_TRUE(IsAged("session"));
  // The failed save leaves no extra entry beside session.
  EXPECT_EQ(DirectoryEntries(dir_.Path()), std::vector<std::string>{"session"});
}

TEST_F(SessionStorageTest, AnUnwritableDirectoryFailsTheSave) {
  // The file mode lets anyone write, so the expected failure shows that Save needs to create an
  // entry in the directory instead of writing the file in place.
  ASSERT_EQ(::mkdir("locked", 0755), 0);
  testutil::WriteFile("locked/session", Fixture("example.session"));
  ASSERT_EQ(::chmod("locked/session", 0666), 0);  // the file itself could be written
  Age("locked/session");
  ASSERT_EQ(::mkdir("empty", 0755), 0);
  EXPECT_EQ(testutil::RunUnprivileged([] {
              // Exit status 10 marks a failed chdir and differs from every Outcome.
              if (::chdir("locked") != 0) return 10;
              Form form;
              Restore(form);
              form.FirstTarif.value = 12;
              return ExpectCreateError([&] { Save(form); });
            }),
            kDone);
  EXPECT_EQ(testutil::ReadFile("locked/session"), Fixture("example.session"));
  EXPECT_TRUE(IsAged("locked/session"));
  EXPECT_EQ(DirectoryEntries(dir_.Path() / "locked"), std::vector<std::string>{"session"});

  // In an empty directory Restore finds nothing, and Save fails to create the file while leaving
  // no entry.
  EXPECT_EQ(testutil::RunUnprivileged([] {
              if (::chdir("empty") != 0) return 10;
              Form form;
              Restore(form);
              return ExpectCreateError([&] { Save(form); });
            }),
            kDone);
  EXPECT_TRUE(DirectoryEntries(dir_.Path() / "empty").empty());
}

TEST_F(SessionStorageTest, ARemovedWorkingDirectoryFailsTheSave) {
  ASSERT_EQ(::mkdir("gone", 0755), 0);
  ASSERT_EQ(::chdir("gone"), 0);
  // The directory is removed by its absolute path while it is the working directory, so the
  // relative file cannot be created.
  ASSERT_EQ(::rmdir(dir_.File("gone").c_str()), 0);
  Restore(form_);  // no file: nothing to restore
  EXPECT_EQ(ExpectCreateError([&] { Save(form_); }), kDone);
  // Returns to the test directory so later steps run from a directory that exists.
  ASSERT_EQ(::chdir(dir_.Path().c_str()), 0);
}

// The file size limit stands in for a full disk: the kernel refuses the
// write part-way through, as it would on a full file system.
TEST_F(SessionStorageTest, AWriteThatFailsPartWayLeavesTheFileAsItWas) {
  Given(Fixture("example.session"));
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // 100 bytes is below the 158 bytes the example takes, so the rewrite fails part-way through.
    const struct rlimit limit = {100, 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    Form form;
    Restore(form);
    form.FirstTarif.value = 12;
    // The outcome becomes the exit status the parent checks below.
    _exit(ExpectCreateError([&] { Save(form); }));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kDone);
  EXPECT_EQ(Contents(), Fixture("example.session"));
  EXPECT_TRUE(IsAged("session"));
  EXPECT_EQ(DirectoryEntries(dir_.Path()), std::vector<std::string>{"session"});
}

TEST_F(SessionStorageTest, ADeviceInPlaceOfTheFileIsNotRead) {
  // The symlink points at a character device; both steps must refuse to open it, and the stat
  // below confirms that the target is a device.
  ASSERT_EQ(::symlink("/dev/full", "session"), 0);
  EXPECT_EQ(MessageOf<rtl::EFOpenError>([&] { Restore(form_); }), "Unable to open file \"./session\"");
  form_.FirstTarif.value = 1;
  EXPECT_EQ(MessageOf<rtl::EFOpenError>([&] { Save(form_); }), "Unable to open file \"./session\"");
  struct stat st {};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

}  // namespace
