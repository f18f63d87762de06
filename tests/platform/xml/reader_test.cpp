/*
 * Drives xml::ReadXML over raw bytes and compares either the tree written back by xml::WriteXML or
 * the EXMLReadError message. UTF-8, ISO-8859-1 and UTF-16 with a byte-order mark must all yield
 * the same tree, with text held as UTF-8. Other encodings, contradicting declarations and
 * malformed bytes are refused. Messages name the source as 'file:' plus the given name, with the
 * line and column where reading stopped. Further cases cover versions, references and whitespace,
 * round-tripping of comments, instructions and namespaces, and refusal of any document type
 * declaration.
 */
#include "platform/xml/reader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/xml/writer.h"
#include "tests/platform/xml/utf16.h"
#include "tests/support/testutil.h"

namespace {

using xmltest::Utf16;

// Round trip through the reader and the writer; the written form starts with a version-only
// declaration and indents by two spaces per level, as kFormWritten shows.
std::string ReadAndWrite(const std::string& bytes) { return xml::WriteXML(*xml::ReadXML(bytes, "./session")); }

// Returns the reader's message, or a marker string when reading succeeds so that the comparison
// fails visibly; other exception types propagate to the test.
std::string ReadError(const std::string& bytes) {
  try {
    xml::ReadXML(bytes, "./session");
  } catch (const xml::EXMLReadError& e) {
    return e.what();
  }
  return "(read without an error)";
}

const std::string kForm =
    "<CONFIG>\n <TApplication>\n  <Form1 FirstTarif_Value=\"10\" cbxOkrugl_Checked=\"1\" "
    "Stoimost1Min_Value=\"1.5\"/>\n </TApplication>\n</CONFIG>\n";
// The same tree as kForm in the writer's layout: a declaration is added and each level is indented
// two spaces instead of one.
const std::string kFormWritten =
    "<?xml version=\"1.0\"?>\n<CONFIG>\n  <TApplication>\n    <Form1 FirstTarif_Value=\"10\" "
    "cbxOkrugl_Checked=\"1\" Stoimost1Min_Value=\"1.5\"/>\n  </TApplication>\n</CONFIG>\n";

TEST(XmlReaderEncoding, AcceptedEncodingsAllReadTheSameDocument) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8 without declaration", kForm},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + kForm},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + kForm},
      {"UTF-8 mark and declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kForm},
      {"ISO-8859-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + kForm},
      {"latin1 declared", "<?xml version='1.0' encoding='latin1' standalone='yes'?>\n" + kForm},
      {"UTF-16LE with a mark", Utf16(kForm, false)},
      {"UTF-16BE with a mark", Utf16(kForm, true)},
      {"UTF-16 with a mark, declared", Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + kForm, true)},
  };
  // The try block keeps one failing case from ending the loop, so each encoding is reported on its
  // own.
  for (const auto& c : cases) {
    try {
      EXPECT_EQ(ReadAndWrite(c.bytes), kFormWritten) << c.what;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.what << ": " << e.what();
    }
  }
}

TEST(XmlReaderEncoding, NonAsciiTextComesOutAsUtf8) {
  // é, ü in ISO-8859-1; Cyrillic and a character beyond the BMP in UTF-16.
  EXPECT_EQ(ReadAndWrite("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a v=\"Caf\xE9\"><!-- Z\xFCrich --></a>"),
            "<?xml version=\"1.0\"?>\n<a v=\"Caf\xC3\xA9\">\n  <!-- Z\xC3\xBCrich -->\n</a>\n");
  // The written text is compared to the UTF-8 input itself, including a four-byte character that
  // UTF-16 carries as a surrogate pair.
  const std::string text = "<a v=\"\xD0\xA1\xD0\xA2\xD0\x9E\xD0\x9B \xF0\x9F\x98\x80\"/>";
  EXPECT_EQ(ReadAndWrite(Utf16(text, false)), "<?xml version=\"1.0\"?>\n" + text + "\n");
  EXPECT_EQ(ReadAndWrite(Utf16(text, true)), "<?xml version=\"1.0\"?>\n" + text + "\n");
}

TEST(XmlReaderEncoding, OtherEncodingsAreRefused) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  // Each position is the column just after the closing quote of the encoding name; for KOI8-R the
  // 19 + 1 + 10 + 6 + 1 = 37 characters before it give column 38.
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n<a/>",
       "In 'file:./session' (line 1 pos 38): Encoding 'KOI8-R' is not supported"},
      {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a/>",
       "In 'file:./session' (line 1 pos 44): Encoding 'windows-1251' is not supported"},
      {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a/>",
       "In 'file:./session' (line 1 pos 40): Encoding 'US-ASCII' is not supported"},
      // UTF-16 is read only with its byte-order mark.
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a/>",
       "In 'file:./session' (line 1 pos 38): Encoding 'UTF-16' is not supported"},
      // A byte-order mark and a declaration that contradict each other.
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a/>",
       "In 'file:./session' (line 1 pos 42): Encoding 'ISO-8859-1' is not supported"},
      {Utf16("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>", false),
       "In 'file:./session' (line 1 pos 37): Encoding 'UTF-8' is not supported"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadError(c.bytes), c.message);
}

TEST(XmlReaderEncoding, MalformedBytesAreRefused) {
  EXPECT_EQ(ReadError("<a>\xFF</a>"), "In 'file:./session' (line 1 pos 4): Input is not proper UTF-8, indicate encoding !");
  // A UTF-16 high surrogate followed by "a".
  EXPECT_EQ(ReadError(std::string("\xFF\xFE<\0a\0>\0\n\0\x00\xD8" "a\0", 12)),
            "In 'file:./session' (line 2 pos 1): Input is not proper UTF-16");
  // A big-endian mark, then "<" and "a" as full code units, followed by one stray zero byte.
  EXPECT_EQ(ReadError(std::string("\xFE\xFF\0<\0a\0", 7)),  // half a code unit at the end
            "In 'file:./session' (line 1 pos 3): Input is not proper UTF-16");
}

TEST(XmlReaderVersion, OneDotZeroAndOneDotOneOnly) {
  EXPECT_EQ(xml::ReadXML("<a/>", "f")->Version(), "1.0");
  EXPECT_EQ(xml::ReadXML("<?xml version=\"1.0\"?><a/>", "f")->Version(), "1.0");
  EXPECT_EQ(xml::ReadXML("<?xml version='1.1'?><a/>", "f")->Version(), "1.1");
  // The error column is just after the version's closing quote, that is the 15-character prefix
  // plus the value plus two: 20 for "2.0" and 21 for "1.10".
  for (const char* v : {"2.0", "1.5", "1.10", "abc"})
    EXPECT_EQ(ReadError(std::string("<?xml version=\"") + v + "\"?>\n<a/>"),
              "In 'file:./session' (line 1 pos " + std::to_string(17 + std::string(v).size()) +
                  "): Illegal version number");
}

TEST(XmlReaderErrors, ReasonAndPlaceWhereReadingStopped) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  // Empty and blank-only inputs report the position at their end, while text alone reports the
  // first column; text ahead of an element gets a different message than text with no element at
  // all.
  const Case cases[] = {
      {"empty file", "", "In 'file:./session' (line 1 pos 1): Root element is missing"},
      {"blanks only", "  \n\t", "In 'file:./session' (line 2 pos 2): Root element is missing"},
      {"declaration only", "<?xml version=\"1.0\"?>\n", "In 'file:./session' (line 2 pos 1): Root element is missing"},
      {"comment only", "<!-- c -->\n", "In 'file:./session' (line 2 pos 1): Root element is missing"},
      {"text only", "hello", "In 'file:./session' (line 1 pos 1): Root element is missing"},
      {"text before the root", "hello <a/>", "In 'file:./session' (line 1 pos 1): Start tag expected, '<' not found"},
      {"two roots", "<a/>\n<b/>\n", "In 'file:./session' (line 2 pos 1): Only one top-level element allowed"},
      {"text after the root", "<a/>\ntext", "In 'file:./session' (line 2 pos 1): Extra content at the end of the document"},
      {"cut in a tag",
       "<?xml version=\"1.0\"?>\n<CONFIG>\n  <TApplication>\n    <Form1 FirstTarif_Val",
       "In 'file:./session' (line 4 pos 26): Specification mandates value for attribute FirstTarif_Val"},
      {"cut after an element", "<?xml version=\"1.0\"?>\n<CONFIG>\n  <TApplication>\n",
       "In 'file:./session' (line 4 pos 1): Premature end of data in tag TApplication line 3"},
      {"tags that do not match", "<a>\n</b>", "In 'file:./session' (line 2 pos 5): Opening and ending tag mismatch: a line 1 and b"},
      {"undeclared entity", "<a>&x;</a>", "In 'file:./session' (line 1 pos 7): Entity 'x' not defined"},
      {"attribute twice", "<a b='1' b='2'/>", "In 'file:./session' (line 1 pos 15): Attribute b redefined"},
      {"'<' in an attribute", "<a b=\"<\"/>", "In 'file:./session' (line 1 pos 7): Unescaped '<' not allowed in attributes values"},
      {"declaration not at the start", "<a/><?xml version='1.0'?>",
       "In 'file:./session' (line 1 pos 10): XML declaration allowed only at the start of the document"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadError(c.bytes), c.message) << c.what;
}

TEST(XmlReaderContent, ReferencesResolvedCdataAsTextBlanksBetweenElementsDropped) {
  // In attribute values, a literal tab and line end become spaces while character references keep
  // their characters. The CR LF pairs between elements are dropped as blank text, and CDATA
  // content joins the surrounding text unparsed.
  const auto doc = xml::ReadXML(
      "<?xml version=\"1.0\"?>\r\n<a v=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x42; tab\tline\nend\" w='&#9;&#10;&#13;'>\r\n"
      "  <b> keep <![CDATA[<x>&]]> this </b>\r\n  <c>  </c>\r\n</a>",
      "f");
  const xml::Node* a = doc->Root();
  EXPECT_EQ(*a->FindAttribute("v"), "&<>\"'AB tab line end");  // literal tab and line end become blanks
  EXPECT_EQ(*a->FindAttribute("w"), "\t\n\r");                 // references keep theirs
  ASSERT_EQ(a->Children().size(), 2u);
  const xml::Node* b = a->Children()[0].get();
  ASSERT_EQ(b->Children().size(), 1u);
  EXPECT_EQ(b->Children()[0]->Value(), " keep <x>& this ");
  EXPECT_TRUE(a->Children()[1]->Children().empty());  // whitespace-only text is not kept
}

TEST(XmlReaderContent, CommentsInstructionsAndNamespacesComeBackAsWritten) {
  const std::string bytes =
      "<?xml version=\"1.0\"?>\n<!--before-->\n<?app mode=\"x\"?>\n<a xmlns=\"urn:a\" xmlns:p=\"urn:p\">\n"
      "  <p:b p:x=\"1\" xml:lang=\"ru\"/>\n  <!-- inside -->\n</a>\n<!--after-->\n";
  // Exact equality shows that comments and instructions on both sides of the root, prefixed names
  // and namespace declarations all come back as given.
  EXPECT_EQ(ReadAndWrite(bytes), bytes);
}

TEST(XmlReaderSafety, ExternalEntityIsNeverRead) {
  testutil::TempDir dir;
  testutil::WriteFile("secret.txt", "TOP-SECRET-42");
  // The DOCTYPE points an external entity at a real file; reading must stop at the declaration,
  // and the message must not contain the file's contents.
  const std::string bytes = "<?xml version=\"1.0\"?>\n<!DOCTYPE CONFIG [\n  <!ENTITY x SYSTEM \"file://" +
                            dir.File("secret.txt") + "\">\n]>\n<CONFIG>&x;</CONFIG>\n";
  const std::string message = ReadError(bytes);
  // Column 18 is the "[" that opens the internal subset, right after "<!DOCTYPE CONFIG ".
  EXPECT_EQ(message, "In 'file:./session' (line 2 pos 18): Document type declarations are not supported");
  EXPECT_EQ(message.find("TOP-SECRET"), std::string::npos);
}

TEST(XmlReaderSafety, NestedEntityExpansionIsRefused) {
  // Builds ten entities, each lolN holding ten references to lolN-1, so that &lol9; would expand
  // to 10^9 copies of "lol". The reader refuses at the DOCTYPE, column 16 being its "[", before
  // any entity is defined.
  std::string bytes = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n  <!ENTITY lol0 \"lol\">\n";
  for (int i = 1; i < 10; ++i)
    bytes += "  <!ENTITY lol" + std::to_string(i) + " \"" + [&] {
      std::string ten;
      for (int k = 0; k < 10; ++k) ten += "&lol" + std::to_string(i - 1) + ";";
      return ten;
    }() + "\">\n";
  bytes += "]>\n<lolz a=\"&lol9;\">&lol9;</lolz>\n";
  EXPECT_EQ(ReadError(bytes), "In 'file:./session' (line 2 pos 16): Document type declarations are not supported");
}

}  // namespace
