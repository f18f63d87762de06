/*
 * Turns a document tree into text: a declaration carrying only the version, then each top-level
 * node on its own line. Elements are written recursively, with attribute values and text escaped.
 * Comments and processing instructions are copied unescaped. Indentation is two blanks a level and
 * is added only where reading would drop it again.
 */
#include "platform/xml/writer.h"

namespace xml {

namespace {

void Indent(std::string& out, int level) { out.append(static_cast<std::size_t>(level) * 2, ' '); }

// Tab, LF and CR become character references. Written raw, they would be turned into spaces when
// the value is read back. '>' may stand unescaped inside a quoted value.
void AppendAttributeValue(std::string& out, const std::string& value) {
  for (char c : value) {
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '\t': out += "&#x9;"; break;
      case '\n': out += "&#xA;"; break;
      case '\r': out += "&#xD;"; break;
      default: out += c;
    }
  }
}

// '>' is escaped as well, so a "]]>" in the text cannot come out literally.
void AppendText(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
}

void WriteNode(std::string& out, const Node& node, int level);

void WriteElement(std::string& out, const Node& element, int level) {
  out += '<';
  out += element.Name();
  for (const Attribute& a : element.Attributes()) {
    out += ' ';
    out += a.name;
    out += "=\"";
    AppendAttributeValue(out, a.value);
    out += '"';
  }
  const auto& children = element.Children();
  // An element without children is closed by "/>" right after its attributes.
  if (children.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  // Line breaks and indentation go only where they become whitespace-only text
  // that reading drops again: never inside content that begins with text, and
  // never next to a text node, whose characters would otherwise grow.
  const bool layout = !children.front()->IsText();
  // A child that follows a text node gets no line break before it.
  bool afterText = false;
  for (const auto& child : children) {
    if (layout && !child->IsText() && !afterText) {
      out += '\n';
      Indent(out, level + 1);
    }
    WriteNode(out, *child, level + 1);
    afterText = child->IsText();
  }
  // Example: children [element A, text "x"] give "<p>\n  <A/>x</p>". The closing tag stays beside
  // the text.
  if (layout && !afterText) {
    out += '\n';
    Indent(out, level);
  }
  out += "</";
  out += element.Name();
  out += '>';
}

void WriteNode(std::string& out, const Node& node, int level) {
  switch (node.Type()) {
    case NodeType::Element:
      WriteElement(out, node, level);
      break;
    case NodeType::Text:
      AppendText(out, node.Value());
      break;
    case NodeType::Comment:
      out += "<!--";
      out += node.Value();
      out += "-->";
      break;
    case NodeType::ProcessingInstruction:
      out += "<?";
      out += node.Name();
      out += ' ';
      out += node.Value();
      out += "?>";
      break;
  }
}

}  // namespace

// Every top-level node is followed by LF, so the output always ends with a line end. A document
// without children is the declaration line alone.
std::string WriteXML(const Document& document) {
  std::string out = "<?xml version=\"";
  out += document.Version();
  out += "\"?>\n";
  for (const auto& node : document.Children()) {
    WriteNode(out, *node, 0);
    out += '\n';
  }
  return out;
}

}  // namespace xml
