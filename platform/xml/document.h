#pragma once
// The XML document tree: elements in document order with their attributes,
// text, comments and processing instructions, and the declared version.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xml {

enum class NodeType { Element, Text, Comment, ProcessingInstruction };

struct Attribute {
  std::string name;
  std::string value;
};

// The writer's order of attribute names: shorter names first (length counted
// in characters), names of equal length by their character codes.
bool AttributeNameLess(std::string_view a, std::string_view b);

class Node {
 public:
  static std::unique_ptr<Node> NewElement(std::string name);
  static std::unique_ptr<Node> NewText(std::string text);
  static std::unique_ptr<Node> NewComment(std::string text);
  static std::unique_ptr<Node> NewProcessingInstruction(std::string target, std::string data);

  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeType Type() const { return type_; }
  bool IsElement() const { return type_ == NodeType::Element; }
  bool IsText() const { return type_ == NodeType::Text; }

  // An element's name or an instruction's target; empty for text and comments.
  const std::string& Name() const { return name_; }
  // The characters of a text node or comment, an instruction's data; empty for
  // an element.
  const std::string& Value() const { return value_; }

  // An element's attributes, always in the writer's order.
  const std::vector<Attribute>& Attributes() const { return attributes_; }
  // The value of the named attribute, or nullptr when the element has none.
  const std::string* FindAttribute(std::string_view name) const;
  // Sets the named attribute, adding it at its place in the order when it is new.
  void SetAttribute(std::string_view name, std::string value);

  // An element's children in document order.
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  // Adds a child after the others (elements only) and returns it.
  Node* AppendChild(std::unique_ptr<Node> child);
  // The first child element with this name (compared exactly), or nullptr.
  Node* FindElement(std::string_view name);
  const Node* FindElement(std::string_view name) const;

 private:
  Node(NodeType type, std::string name, std::string value);

  NodeType type_;
  std::string name_;
  std::string value_;
  std::vector<Attribute> attributes_;
  std::vector<std::unique_ptr<Node>> children_;
};

class Document {
 public:
  // The version of the declaration: "1.0" unless a file read declared "1.1".
  const std::string& Version() const { return version_; }
  void SetVersion(std::string version);

  // The top-level nodes in order: the root element and the comments and
  // processing instructions around it.
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  // Adds a top-level node: one element at most, otherwise comments and
  // processing instructions.
  Node* AppendChild(std::unique_ptr<Node> child);
  // The root element, or nullptr while there is none.
  Node* Root() { return root_; }
  const Node* Root() const { return root_; }

 private:
  std::string version_ = "1.0";
  std::vector<std::unique_ptr<Node>> children_;
  Node* root_ = nullptr;
};

}  // namespace xml
