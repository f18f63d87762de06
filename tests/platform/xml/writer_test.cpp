/*
 * Checks the exact bytes xml::WriteXML produces for trees built with the T, C, P and E helpers.
 * The checks cover the declaration, indentation by depth, escaping, layout around mixed content,
 * and a round trip through xml::ReadXML.
 */
#include "platform/xml/writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/xml/reader.h"

namespace {

using NodePtr = std::unique_ptr<xml::Node>;

NodePtr T(std::string s) { return xml::Node::NewText(std::move(s)); }
NodePtr C(std::string s) { return xml::Node::NewComment(std::move(s)); }
NodePtr P(std::string target, std::string data) {
  return xml::Node::NewProcessingInstruction(std::move(target), std::move(data));
}
// The fold appends the children in argument order, moving each one into the new element.
template <typename... Children>
NodePtr E(std::string name, Children... children) {
  auto e = xml::Node::NewElement(std::move(name));
  (e->AppendChild(std::move(children)), ...);
  return e;
}

// Puts one root in a Document left at its default version, which kDecl shows as 1.0.
std::string WriteRoot(NodePtr root) {
  xml::Document doc;
  doc.AppendChild(std::move(root));
  return xml::WriteXML(doc);
}

constexpr const char* kDecl = "<?xml version=\"1.0\"?>\n";

TEST(XmlWriter, TheSettingsFileLayout) {
  auto form = xml::Node::NewElement("Form1");
  form->SetAttribute("Stoimost1Min_Value", "1.5");
  form->SetAttribute("cbxOkrugl_Checked", "1");
  form->SetAttribute("FirstTarif_Value", "10");
  const std::string bytes = WriteRoot(E("CONFIG", E("TApplication", std::move(form))));
  // The attributes are expected in an order other than the one they were set in.
  EXPECT_EQ(bytes,
            "<?xml version=\"1.0\"?>\n"
            "<CONFIG>\n"
            "  <TApplication>\n"
            "    <Form1 FirstTarif_Value=\"10\" cbxOkrugl_Checked=\"1\" Stoimost1Min_Value=\"1.5\"/>\n"
            "  </TApplication>\n"
            "</CONFIG>\n");
  EXPECT_EQ(bytes.size(), 158u);
}

struct EscapeCase {
  std::string raw;
  std::string inAttribute;
  std::string inText;
};

TEST(XmlWriter, EscapesAttributeValuesAndText) {
  // Attributes escape double quotes, tabs and line ends, since an XML reader normalises literal
  // whitespace there to spaces. Text escapes > instead, which also breaks up ]]>. Both escape &
  // and <, and leave ' and non-ASCII bytes as they are.
  const EscapeCase cases[] = {
      {"\"", "&quot;", "\""},
      {"&", "&amp;", "&amp;"},
      {"<", "&lt;", "&lt;"},
      {">", ">", "&gt;"},
      {"'", "'", "'"},
      {"a\tb", "a&#x9;b", "a\tb"},
      {"a\nb", "a&#xA;b", "a\nb"},
      {"a\rb", "a&#xD;b", "a\rb"},
      {"]]>", "]]>", "]]&gt;"},
      {"Caf\xC3\xA9 \xE2\x82\xBD", "Caf\xC3\xA9 \xE2\x82\xBD", "Caf\xC3\xA9 \xE2\x82\xBD"},
  };
  for (const auto& c : cases) {
    auto e = xml::Node::NewElement("e");
    e->SetAttribute("v", c.raw);
    e->AppendChild(T(c.raw));
    EXPECT_EQ(WriteRoot(std::move(e)), std::string(kDecl) + "<e v=\"" + c.inAttribute + "\">" + c.inText + "</e>\n")
        << "raw: " << c.raw;
  }
}

struct LayoutCase {
  const char* what;
  // A builder rather than a tree, because WriteRoot consumes the move-only node and the array is
  // const.
  std::function<NodePtr()> build;
  std::string expected;  // after the declaration
};

TEST(XmlWriter, LayoutAroundTextCommentsAndInstructions) {
  // Text as the first child keeps the whole content inline, yet a nested element still indents its
  // own children by depth, four spaces for c.
  const LayoutCase cases[] = {
      {"empty element", [] { return E("a"); }, "<a/>\n"},
      {"text only", [] { return E("a", T("x")); }, "<a>x</a>\n"},
      {"first child text: nothing added inside",
       [] { return E("a", T("x"), E("b"), C("k"), P("t", "d")); },
       "<a>x<b/><!--k--><?t d?></a>\n"},
      {"a child of mixed content lays out its own element children",
       [] { return E("a", T("x"), E("b", E("c"))); },
       "<a>x<b>\n    <c/>\n  </b></a>\n"},
      {"last child text: end tag right after it", [] { return E("a", E("b"), T("x")); }, "<a>\n  <b/>x</a>\n"},
      {"nothing added next to text between elements",
       [] { return E("a", E("b"), T("x"), E("c"), E("d")); },
       "<a>\n  <b/>x<c/>\n  <d/>\n</a>\n"},
      {"comments and instructions on lines of their own",
       [] { return E("a", C(" c "), P("t", "d"), E("b", C("k"))); },
       "<a>\n  <!-- c -->\n  <?t d?>\n  <b>\n    <!--k-->\n  </b>\n</a>\n"},
      {"instruction without data", [] { return E("a", P("t", "")); }, "<a>\n  <?t ?>\n</a>\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteRoot(c.build()), kDecl + c.expected) << c.what;
}

TEST(XmlWriter, TopLevelNodesAndVersion) {
  xml::Document doc;
  // This version replaces 1.0 in the declaration; top-level nodes each get a line of their own, in
  // order.
  doc.SetVersion("1.1");
  doc.AppendChild(C(" top "));
  doc.AppendChild(E("a"));
  doc.AppendChild(P("after", "x=1"));
  EXPECT_EQ(xml::WriteXML(doc), "<?xml version=\"1.1\"?>\n<!-- top -->\n<a/>\n<?after x=1?>\n");
}

TEST(XmlWriter, WhatItWritesReadsBackToTheSameBytes) {
  auto mixed = E("CONFIG", E("a", T(" x "), E("b", E("c"))), E("d", E("e"), T("y\n  z"), E("f"), C("k")),
                 E("g", P("t", "d")));
  // The attribute holds every character that needs escaping, and the text keeps line feeds and
  // spaces. Any whitespace the writer adds, or any escape the reader handles differently, would
  // make the second writing differ.
  mixed->FindElement("a")->SetAttribute("v", "\t\"&<>\r\n");
  const std::string once = WriteRoot(std::move(mixed));
  const auto doc = xml::ReadXML(once, "mixed");
  EXPECT_EQ(xml::WriteXML(*doc), once);
}

}  // namespace
