/*
 * Builds the XML tree. Nodes are made only through the New* factories and own their children
 * through unique_ptr, so a pointer returned by AppendChild stays valid while its parent lives.
 * Attributes are kept sorted by AttributeNameLess as each one is inserted, which lets SetAttribute
 * find its place by binary search. The document owns its top-level nodes and keeps a second,
 * non-owning pointer to its single root element.
 */
#include "platform/xml/document.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace xml {

namespace {

// Characters of a UTF-8 text: every byte that does not continue a sequence.
std::size_t CharacterCount(std::string_view s) {
  // A byte of the form 10xxxxxx continues a sequence, so the two bytes of "é" count as one
  // character.
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

bool AttributeNameLess(std::string_view a, std::string_view b) {
  const std::size_t la = CharacterCount(a);
  const std::size_t lb = CharacterCount(b);
  // For example, "id" sorts before "name" on length alone, and "Ab" sorts before "ab" because 0x41
  // is below 0x61.
  if (la != lb) return la < lb;
  // UTF-8 keeps the order of the character codes when compared byte by byte.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

Node::Node(NodeType type, std::string name, std::string value)
    : type_(type), name_(std::move(name)), value_(std::move(value)) {}

std::unique_ptr<Node> Node::NewElement(std::string name) {
  return std::unique_ptr<Node>(new Node(NodeType::Element, std::move(name), {}));
}

std::unique_ptr<Node> Node::NewText(std::string text) {
  return std::unique_ptr<Node>(new Node(NodeType::Text, {}, std::move(text)));
}

std::unique_ptr<Node> Node::NewComment(std::string text) {
  return std::unique_ptr<Node>(new Node(NodeType::Comment, {}, std::move(text)));
}

std::unique_ptr<Node> Node::NewProcessingInstruction(std::string target, std::string data) {
  return std::unique_ptr<Node>(new Node(NodeType::ProcessingInstruction, std::move(target), std::move(data)));
}

const std::string* Node::FindAttribute(std::string_view name) const {
  for (const Attribute& a : attributes_)
    if (a.name == name) return &a.value;
  return nullptr;
}

void Node::SetAttribute(std::string_view name, std::string value) {
  if (!IsElement()) throw std::logic_error("only an element has attributes");
  // The search needs the vector to be sorted already, which holds because attributes are added
  // nowhere else; an existing name keeps its slot, and only its value changes.
  auto at = std::lower_bound(attributes_.begin(), attributes_.end(), name,
                             [](const Attribute& a, std::string_view n) { return AttributeNameLess(a.name, n); });
  if (at != attributes_.end() && at->name == name) {
    at->value = std::move(value);
    return;
  }
  attributes_.insert(at, Attribute{std::string(name), std::move(value)});
}

Node* Node::AppendChild(std::unique_ptr<Node> child) {
  if (!IsElement()) throw std::logic_error("only an element has children");
  if (!child) throw std::invalid_argument("no node to append");
  children_.push_back(std::move(child));
  return children_.back().get();
}

Node* Node::FindElement(std::string_view name) {
  for (const auto& c : children_)
    if (c->IsElement() && c->Name() == name) return c.get();
  return nullptr;
}

// The non-const overload changes nothing, so casting away const here only shares the search.
const Node* Node::FindElement(std::string_view name) const { return const_cast<Node*>(this)->FindElement(name); }

void Document::SetVersion(std::string version) {
  if (version != "1.0" && version != "1.1") throw std::invalid_argument("XML version must be 1.0 or 1.1");
  version_ = std::move(version);
}

Node* Document::AppendChild(std::unique_ptr<Node> child) {
  if (!child) throw std::invalid_argument("no node to append");
  if (child->IsText()) throw std::logic_error("a document holds no text outside its root element");
  if (child->IsElement()) {
    if (root_ != nullptr) throw std::logic_error("a document has only one root element");
    // The owning pointer moves into children_ afterwards, but the node itself stays where it is,
    // so root_ remains valid.
    root_ = child.get();
  }
  children_.push_back(std::move(child));
  return children_.back().get();
}

}  // namespace xml
