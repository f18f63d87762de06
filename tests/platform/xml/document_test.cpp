/*
 * Checks the in-memory XML tree: the order of attributes within an element, lookup of attributes
 * and child elements by exact name, and the rules a Document keeps about its children and version.
 * Attributes are ordered shortest name first, with ties broken by character codes. Setting a name
 * that already exists changes its value rather than adding an entry. A Document starts at version
 * "1.0" with no root and takes comments and processing instructions around one element, and a text
 * node throws when given children or attributes.
 */
#include "platform/xml/document.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Collects attribute names in stored order, so the tests compare the order that SetAttribute
// produced.
std::vector<std::string> Names(const xml::Node& element) {
  std::vector<std::string> names;
  for (const auto& a : element.Attributes()) names.push_back(a.name);
  return names;
}

TEST(XmlAttributeOrder, ShorterNamesFirstThenByCharacterCodes) {
  // The name lengths are 1, 1, 2, 5, 16, 17 and 18, so "B" (code 66) comes before "b" (code 98),
  // and the rest follow by length alone.
  auto form = xml::Node::NewElement("Form1");
  for (const char* name : {"Stoimost1Min_Value", "cbxOkrugl_Checked", "Notes", "FirstTarif_Value", "b", "B", "aa"})
    form->SetAttribute(name, "x");
  EXPECT_EQ(Names(*form), (std::vector<std::string>{"B", "b", "aa", "Notes", "FirstTarif_Value", "cbxOkrugl_Checked",
                                                    "Stoimost1Min_Value"}));
}

TEST(XmlAttributeOrder, LengthCountsCharactersNotBytes) {
  // "é" is one character of two bytes: "é" stands before "ab", and after "z"
  // by its code.
  EXPECT_TRUE(xml::AttributeNameLess("\xC3\xA9", "ab"));
  // Both names are one character long, so the character codes decide; the reverse comparison two
  // lines below must be false.
  EXPECT_TRUE(xml::AttributeNameLess("z", "\xC3\xA9"));
  EXPECT_FALSE(xml::AttributeNameLess("ab", "\xC3\xA9"));
  // A name is never less than itself.
  EXPECT_FALSE(xml::AttributeNameLess("a", "a"));
}

TEST(XmlAttributeOrder, SettingAnExistingAttributeKeepsItsPlace) {
  auto form = xml::Node::NewElement("Form1");
  form->SetAttribute("cbxOkrugl_Checked", "0");
  form->SetAttribute("FirstTarif_Value", "0");
  // Re-setting replaces the value instead of appending a second entry, so the count stays 2.
  form->SetAttribute("cbxOkrugl_Checked", "1");
  ASSERT_EQ(form->Attributes().size(), 2u);
  EXPECT_EQ(form->Attributes()[1].name, "cbxOkrugl_Checked");
  EXPECT_EQ(*form->FindAttribute("cbxOkrugl_Checked"), "1");
  EXPECT_EQ(form->FindAttribute("cbxokrugl_checked"), nullptr);  // names compare exactly
}

TEST(XmlElement, FindsTheFirstChildElementOfAName) {
  auto root = xml::Node::NewElement("CONFIG");
  // A comment whose text equals the name is skipped, because only element nodes match.
  root->AppendChild(xml::Node::NewComment("TApplication"));
  auto* first = root->AppendChild(xml::Node::NewElement("TApplication"));
  root->AppendChild(xml::Node::NewElement("TApplication"));
  EXPECT_EQ(root->FindElement("TApplication"), first);
  EXPECT_EQ(root->FindElement("tapplication"), nullptr);
}

TEST(XmlDocument, HoldsOneRootAmongCommentsAndInstructions) {
  xml::Document doc;
  EXPECT_EQ(doc.Version(), "1.0");
  EXPECT_EQ(doc.Root(), nullptr);
  doc.AppendChild(xml::Node::NewComment("before"));
  auto* root = doc.AppendChild(xml::Node::NewElement("CONFIG"));
  doc.AppendChild(xml::Node::NewProcessingInstruction("pi", "after"));
  EXPECT_EQ(doc.Root(), root);
  EXPECT_EQ(doc.Children().size(), 3u);
  // Once a root exists, a second element and a top-level text node are refused, and "2.0" is
  // refused as a version.
  EXPECT_THROW(doc.AppendChild(xml::Node::NewElement("second")), std::logic_error);
  EXPECT_THROW(doc.AppendChild(xml::Node::NewText("loose")), std::logic_error);
  EXPECT_THROW(doc.SetVersion("2.0"), std::invalid_argument);
}

TEST(XmlNode, OnlyElementsTakeChildrenAndAttributes) {
  auto text = xml::Node::NewText("t");
  EXPECT_THROW(text->AppendChild(xml::Node::NewText("u")), std::logic_error);
  EXPECT_THROW(text->SetAttribute("a", "b"), std::logic_error);
}

}  // namespace
