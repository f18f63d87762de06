/*
 * Saves and restores chosen numeric and boolean properties as attributes of an XML settings file
 * whose root is CONFIG, under a chain of child elements named by the path. Restore and Save both
 * first turn the semicolon-separated list of Component.Property names into resolved properties, so
 * a bad name fails before the file is read. Restore only reads. Save reads the existing file,
 * creates whatever is missing and rewrites the file only when some value differs.
 */
#include "platform/xml/session_storage.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/xml/document.h"
#include "platform/xml/reader.h"
#include "platform/xml/settings_file.h"
#include "platform/xml/writer.h"

namespace xml {

namespace {

constexpr const char* kRootName = "CONFIG";

struct Entry {
  std::string attribute;  // Component_Property
  StoredProperty* property;
};

std::string TrimControls(const std::string& s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

// Every entry is resolved before the file is touched: an entry that names no
// property is a fault of the program, reported whether or not the file exists.
std::vector<Entry> ResolveEntries(const std::string& sessionProperties, const PropertyResolver& resolve) {
  std::vector<Entry> entries;
  std::size_t start = 0;
  while (start <= sessionProperties.size()) {
    std::size_t end = sessionProperties.find(';', start);
    if (end == std::string::npos) end = sessionProperties.size();
    const std::string entry = TrimControls(sessionProperties.substr(start, end - start));
    start = end + 1;
    // Empty pieces are skipped, so "A.B;;C.D;" gives two entries.
    if (entry.empty()) continue;
    const std::size_t dot = entry.find('.');
    // The split is at the first dot: "Form.Edit.Value" names the property "Edit.Value" of the
    // component "Form", while "Width" and ".X" are refused.
    if (dot == std::string::npos || dot == 0 || dot + 1 == entry.size())
      throw rtl::Exception("Session property \"" + entry + "\" is not of the form Component.Property");
    const std::string component = entry.substr(0, dot);
    const std::string property = entry.substr(dot + 1);
    StoredProperty* stored = resolve ? resolve(component, property) : nullptr;
    if (stored == nullptr) throw rtl::Exception("Session property \"" + entry + "\" names no stored property");
    // The attribute name joins the two parts with an underscore, so "MainForm.Width" is stored as
    // MainForm_Width.
    entries.push_back({component + "_" + property, stored});
  }
  return entries;
}

// The text saving writes for a property's current value.
std::string TextOf(const StoredProperty& p) {
  if (p.IsBoolean()) return p.GetBoolean() ? "1" : "0";
  return rtl::FloatToStr(p.GetFloat());
}

void Apply(StoredProperty& p, const std::string& text) {
  if (p.IsBoolean()) {
    std::int32_t n = 0;
    try {
      n = rtl::StrToInt(text);
    } catch (const rtl::EConvertError&) {
      n = 0;  // not a whole number: the box is unticked
    }
    // Only the low byte decides: "1" and "257" tick the box, while "256" and "0" leave it
    // unticked.
    p.SetBoolean(n % 256 != 0);
    return;
  }
  long double v = 0;
  try {
    v = rtl::StrToFloat(text);
  } catch (const rtl::EConvertError&) {
    return;  // not a number: the amount keeps its value
  }
  if (std::isnan(v)) return;  // not an amount either
  p.SetFloat(v);
}

// The file as a document with root CONFIG; nullptr when there is no file.
std::unique_ptr<Document> ReadStorage(const std::string& fileName) {
  const auto bytes = ReadSettingsFile(fileName);
  if (!bytes) return nullptr;
  auto document = ReadXML(*bytes, fileName);
  // Root() is never null here, because ReadXML refuses a document with no root element.
  if (document->Root()->Name() != kRootName) throw rtl::Exception("XML file has wrong root element name");
  return document;
}

}  // namespace

SessionStorage::SessionStorage(std::string fileName, std::vector<std::string> path)
    : fileName_(std::move(fileName)), path_(std::move(path)) {}

void SessionStorage::Restore(const std::string& sessionProperties, const PropertyResolver& resolve) {
  const std::vector<Entry> entries = ResolveEntries(sessionProperties, resolve);
  const auto document = ReadStorage(fileName_);
  if (!document) return;
  const Node* owner = document->Root();
  for (const std::string& name : path_) {
    // A missing element on the path leaves owner null and ends the descent.
    if (owner == nullptr) break;
    owner = owner->FindElement(name);
  }
  for (const Entry& e : entries) {
    // Without a stored attribute, the property's own current text is applied again.
    std::string text = TextOf(*e.property);
    if (owner != nullptr) {
      if (const std::string* stored = owner->FindAttribute(e.attribute)) text = *stored;
    }
    Apply(*e.property, TrimControls(text));
  }
}

void SessionStorage::Save(const std::string& sessionProperties, const PropertyResolver& resolve) {
  const std::vector<Entry> entries = ResolveEntries(sessionProperties, resolve);
  auto document = ReadStorage(fileName_);
  // With no file, a fresh document with an empty CONFIG root is built.
  if (!document) {
    document = std::make_unique<Document>();
    document->AppendChild(Node::NewElement(kRootName));
  }
  Node* owner = document->Root();
  for (const std::string& name : path_) {
    Node* next = owner->FindElement(name);
    owner = next != nullptr ? next : owner->AppendChild(Node::NewElement(name));
  }
  bool changed = false;
  for (const Entry& e : entries) {
    std::string text = TextOf(*e.property);
    const std::string* stored = owner->FindAttribute(e.attribute);
    // Equal values are skipped, so an unchanged session leaves the file untouched; with no
    // entries, no file is created at all.
    if (stored != nullptr && *stored == text) continue;
    owner->SetAttribute(e.attribute, std::move(text));
    changed = true;
  }
  if (changed) WriteSettingsFile(fileName_, WriteXML(*document));
}

}  // namespace xml
