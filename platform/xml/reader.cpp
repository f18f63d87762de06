/*
 * Reads XML in three stages. The bytes are turned into UTF-8 and the declaration's version and
 * encoding are checked. libxml2 then parses that text with network access and external entities
 * shut off. Finally the libxml2 tree is copied into a Document. Parser errors reach OnError and
 * OnDocumentType through the context's _private pointer, which points at a ParseState on ReadXML's
 * stack. The first fatal error recorded there wins, and every failure leaves as an EXMLReadError
 * with a line and position.
 */
#include "platform/xml/reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <initializer_list>
#include <mutex>
#include <new>
#include <vector>

namespace xml {

namespace {

struct Position {
  int line = 1;
  int pos = 1;
};

[[noreturn]] void Fail(const std::string& fileName, Position at, const std::string& reason) {
  throw EXMLReadError("In 'file:" + fileName + "' (line " + std::to_string(at.line) + " pos " +
                      std::to_string(at.pos) + "): " + reason);
}

// Line and position (both from 1, in characters) of a byte offset into UTF-8 text.
Position PositionOf(std::string_view text, std::size_t offset) {
  Position p;
  // Each newline starts a new line at position 1, and continuation bytes are skipped, so a
  // two-byte "é" moves the position by one; an offset past the end is clamped to the text's size.
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++p.line;
      p.pos = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++p.pos;
    }
  }
  return p;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 code units (after the byte-order mark) to UTF-8; a lone surrogate or
// a half code unit at the end fails where it stands.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian, const std::string& fileName) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t i) -> char32_t {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? char32_t(b0 << 8 | b1) : char32_t(b1 << 8 | b0);
  };
  std::size_t i = 0;
  while (i < bytes.size()) {
    // A unit needs two bytes, so an odd trailing byte leaves ok false.
    bool ok = i + 1 < bytes.size();
    char32_t c = ok ? unit(i) : 0;
    std::size_t len = 2;
    if (ok && c >= 0xD800 && c <= 0xDBFF) {
      ok = i + 3 < bytes.size();
      const char32_t low = ok ? unit(i + 2) : 0;
      ok = ok && low >= 0xDC00 && low <= 0xDFFF;
      // The high unit 0xD83D followed by the low unit 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200
      // = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      len = 4;
    } else if (ok && c >= 0xDC00 && c <= 0xDFFF) {
      ok = false;
    }
    // The position is taken at the end of the text decoded so far, so it points at the bad unit,
    // counted in characters.
    if (!ok) Fail(fileName, PositionOf(out, out.size()), "Input is not proper UTF-16");
    AppendUtf8(out, c);
    i += len;
  }
  return out;
}

std::string DecodeLatin1(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  // Each Latin-1 byte is its own code point, so the byte 0xE9 becomes 0xC3 0xA9; the reserve
  // allows for some bytes doubling.
  for (char b : bytes) AppendUtf8(out, static_cast<unsigned char>(b));
  return out;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsWhitespaceOnly(std::string_view s) { return std::all_of(s.begin(), s.end(), IsXmlSpace); }

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// A pseudo-attribute of the XML declaration and the offset just past its value.
struct DeclItem {
  std::string name;
  std::string value;
  std::size_t end;
};

// The pseudo-attributes of a leading XML declaration, as far as they can be
// told apart; the parser judges the declaration's syntax afterwards.
std::vector<DeclItem> ScanDeclaration(std::string_view text) {
  std::vector<DeclItem> items;
  // Only a declaration at the very start counts, and "<?xml" must be followed by whitespace, so
  // "<?xml-stylesheet" is not taken for one.
  if (text.size() < 6 || text.substr(0, 5) != "<?xml" || !IsXmlSpace(text[5])) return items;
  std::size_t i = 5;
  auto skipSpace = [&] {
    while (i < text.size() && IsXmlSpace(text[i])) ++i;
  };
  for (;;) {
    skipSpace();
    const std::size_t nameStart = i;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' ||
                               text[i] == '-' || text[i] == '.' || text[i] == ':'))
      ++i;
    // Scanning stops at the first thing that is not name="value", such as the closing "?>", and
    // leaves the rest for libxml2 to judge.
    if (i == nameStart) break;
    std::string name(text.substr(nameStart, i - nameStart));
    skipSpace();
    if (i >= text.size() || text[i] != '=') break;
    ++i;
    skipSpace();
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) break;
    const char quote = text[i++];
    const std::size_t close = text.find(quote, i);
    if (close == std::string_view::npos) break;
    items.push_back({std::move(name), std::string(text.substr(i, close - i)), close + 1});
    i = close + 1;
  }
  return items;
}

enum class Bom { None, Utf8, Utf16 };

// The text as UTF-8, after the byte-order mark and the declared encoding have
// been judged. Only the encodings named above are read.
std::string DecodeInput(std::string_view bytes, const std::string& fileName) {
  Bom bom = Bom::None;
  std::string text;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bom = Bom::Utf8;
    text.assign(bytes.substr(3));
  } else if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
    bom = Bom::Utf16;
    text = DecodeUtf16(bytes.substr(2), bytes[0] == '\xFE', fileName);
  } else {
    text.assign(bytes);
  }
  bool latin1 = false;
  // The declaration is scanned in the converted text, so a UTF-16 file's declaration is read after
  // conversion.
  for (const DeclItem& item : ScanDeclaration(text)) {
    if (item.name == "version") {
      if (item.value != "1.0" && item.value != "1.1") Fail(fileName, PositionOf(text, item.end), "Illegal version number");
    } else if (item.name == "encoding") {
      const std::string enc = Upper(item.value);
      bool supported = false;
      // With a UTF-16 mark only a UTF-16 name may be declared, and with a UTF-8 mark only UTF-8.
      // With no mark, UTF-8 or a Latin-1 alias may be declared, and any other name fails. With no
      // encoding item, the text is used as it is.
      if (bom == Bom::Utf16) {
        supported = OneOf(enc, {"UTF-16", "UTF16", "UTF-16LE", "UTF-16BE"});
      } else {
        supported = OneOf(enc, {"UTF-8", "UTF8"});
        if (bom == Bom::None && !supported) {
          latin1 = OneOf(enc, {"ISO-8859-1", "ISO_8859-1", "ISO8859-1", "ISO_8859-1:1987", "ISO-IR-100",
                               "ISO-LATIN-1", "LATIN1", "L1", "IBM819", "CP819", "CSISOLATIN1"});
          supported = latin1;
        }
      }
      if (!supported) Fail(fileName, PositionOf(text, item.end), "Encoding '" + item.value + "' is not supported");
    }
  }
  // The Latin-1 conversion happens only here, after the declaration was read from the unconverted
  // bytes.
  return latin1 ? DecodeLatin1(text) : text;
}

// What the parser's callbacks learn: the first fatal error, or the document
// type declaration that stops reading.
struct ParseState {
  bool failed = false;
  Position at;
  std::string reason;
};

ParseState& StateOf(void* userData) {
  // userData is the parser context, whose _private field ReadXML set to its ParseState.
  return *static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(userData)->_private);
}

std::string FirstLineTrimmed(const char* message) {
  std::string s = message != nullptr ? message : "";
  s = s.substr(0, s.find('\n'));
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  return s.empty() ? "Malformed XML" : s;
}

std::string_view RemainingInput(xmlParserCtxtPtr ctxt) {
  // An empty view comes back when the context has no usable input pointers, so the checks in
  // ReasonFor find nothing.
  if (ctxt->input == nullptr || ctxt->input->cur == nullptr || ctxt->input->end == nullptr ||
      ctxt->input->end < ctxt->input->cur)
    return {};
  return {reinterpret_cast<const char*>(ctxt->input->cur), static_cast<std::size_t>(ctxt->input->end - ctxt->input->cur)};
}

// The reason given for a fatal error: the reader's own wording where the
// settings file's readers have always named it so, libxml2's otherwise.
std::string ReasonFor(xmlParserCtxtPtr ctxt, const xmlError& error) {
  const std::string_view rest = RemainingInput(ctxt);
  switch (error.code) {
    case XML_ERR_DOCUMENT_EMPTY:
      // If no '<' is left, the error is named a missing root; otherwise libxml2's message is kept.
      if (rest.find('<') == std::string_view::npos) return "Root element is missing";
      break;
    case XML_ERR_DOCUMENT_END:
      // Extra content that starts like a start tag, e.g. "<b/>", is named a second top-level
      // element; "<!--", "<?" and "</" are not.
      if (rest.size() >= 2 && rest[0] == '<' && rest[1] != '!' && rest[1] != '?' && rest[1] != '/')
        return "Only one top-level element allowed";
      break;
    case XML_ERR_UNKNOWN_VERSION:
      return "Illegal version number";
    default:
      break;
  }
  return FirstLineTrimmed(error.message);
}

void OnError(void* userData, xmlErrorPtr error) {
  if (error == nullptr || error->level != XML_ERR_FATAL) return;  // warnings, namespace remarks
  ParseState& state = StateOf(userData);
  // Only the first fatal error is kept, and libxml2's int2 field is used as its column.
  if (state.failed) return;
  state.failed = true;
  state.at = {error->line, error->int2};
  state.reason = ReasonFor(static_cast<xmlParserCtxtPtr>(userData), *error);
}

// Called when a DOCTYPE is parsed. It records the refusal unless an error came first, and it stops
// the parser either way.
void OnDocumentType(void* userData, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto ctxt = static_cast<xmlParserCtxtPtr>(userData);
  ParseState& state = StateOf(userData);
  if (!state.failed) {
    state.failed = true;
    state.at = {ctxt->input != nullptr ? ctxt->input->line : 0, ctxt->input != nullptr ? ctxt->input->col : 0};
    state.reason = "Document type declarations are not supported";
  }
  xmlStopParser(ctxt);
}

xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void InitLibxml() {
  static std::once_flag once;
  // The loader is global to libxml2, so it is installed once for every reader, together with the
  // parser's own initialisation.
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(RefuseExternalEntity);
  });
}

struct FreeDoc {
  void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
struct FreeCtxt {
  void operator()(xmlParserCtxtPtr c) const { xmlFreeParserCtxt(c); }
};

std::string Str(const xmlChar* s) { return s != nullptr ? reinterpret_cast<const char*>(s) : ""; }

std::string QualifiedName(const xmlNs* ns, const xmlChar* name) {
  if (ns != nullptr && ns->prefix != nullptr) return Str(ns->prefix) + ":" + Str(name);
  return Str(name);
}

std::unique_ptr<Node> ConvertElement(xmlDocPtr doc, xmlNodePtr from);

// Adds the converted children of a libxml2 node: adjacent text is joined and
// whitespace-only text dropped.
template <typename Parent>
void ConvertChildren(xmlDocPtr doc, xmlNodePtr first, Parent& to) {
  // Parent is a Node or the Document, the two types with an AppendChild that takes a node.
  std::string text;
  bool inText = false;
  auto flushText = [&] {
    // Text is flushed at a non-text sibling or at the end, so text and CDATA pieces in a row such
    // as "a", "b", "c" become one text node "abc".
    if (inText && !IsWhitespaceOnly(text)) to.AppendChild(Node::NewText(text));
    text.clear();
    inText = false;
  };
  for (xmlNodePtr n = first; n != nullptr; n = n->next) {
    switch (n->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        text += Str(n->content);
        inText = true;
        break;
      case XML_ELEMENT_NODE:
        flushText();
        to.AppendChild(ConvertElement(doc, n));
        break;
      case XML_COMMENT_NODE:
        flushText();
        to.AppendChild(Node::NewComment(Str(n->content)));
        break;
      case XML_PI_NODE:
        flushText();
        to.AppendChild(Node::NewProcessingInstruction(Str(n->name), Str(n->content)));
        break;
      default:
        break;
    }
  }
  flushText();
}

std::unique_ptr<Node> ConvertElement(xmlDocPtr doc, xmlNodePtr from) {
  auto element = Node::NewElement(QualifiedName(from->ns, from->name));
  // Namespace declarations come back as xmlns or xmlns:prefix attributes, and prefixed names are
  // rebuilt as prefix:name, so the tree holds the names as written.
  for (const xmlNs* ns = from->nsDef; ns != nullptr; ns = ns->next)
    element->SetAttribute(ns->prefix != nullptr ? "xmlns:" + Str(ns->prefix) : std::string("xmlns"), Str(ns->href));
  for (xmlAttrPtr a = from->properties; a != nullptr; a = a->next) {
    // The value's node list is flattened into one string with entity references resolved, and it
    // is copied before xmlFree releases it.
    xmlChar* value = xmlNodeListGetString(doc, a->children, 1);
    element->SetAttribute(QualifiedName(a->ns, a->name), Str(value));
    xmlFree(value);
  }
  ConvertChildren(doc, from->children, *element);
  return element;
}

}  // namespace

std::unique_ptr<Document> ReadXML(std::string_view bytes, const std::string& fileName) {
  InitLibxml();
  const std::string text = DecodeInput(bytes, fileName);
  // xmlCtxtReadMemory takes its length as an int.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) Fail(fileName, {}, "Document is too large");

  std::unique_ptr<xmlParserCtxt, FreeCtxt> ctxt(xmlNewParserCtxt());
  if (!ctxt || ctxt->sax == nullptr) throw std::bad_alloc();
  ParseState state;
  // state lives until this function returns, after the parse that calls back into it has ended.
  ctxt->_private = &state;
  ctxt->sax->serror = OnError;
  ctxt->sax->internalSubset = OnDocumentType;
  // No network, no DTD loading, no entity substitution, no lifted limits; the
  // text is UTF-8 by now, so the declared encoding is not acted on again.
  const int options = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_IGNORE_ENC | XML_PARSE_NOERROR |
                      XML_PARSE_NOWARNING;
  std::unique_ptr<xmlDoc, FreeDoc> parsed(
      xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options));
  // A recorded error, including a refused DOCTYPE, takes priority over libxml2's last error and
  // over any tree that was built.
  if (state.failed) Fail(fileName, state.at, state.reason);
  // A tree returned for a document that is not well formed is still refused.
  if (!parsed || !ctxt->wellFormed) {
    const xmlError* last = xmlCtxtGetLastError(ctxt.get());
    Fail(fileName, last != nullptr ? Position{last->line, last->int2} : Position{},
         last != nullptr ? FirstLineTrimmed(last->message) : "Malformed XML");
  }

  auto document = std::make_unique<Document>();
  // DecodeInput already limited the declared version to 1.0 or 1.1, so only 1.1 needs setting.
  if (parsed->version != nullptr && Str(parsed->version) == "1.1") document->SetVersion("1.1");
  ConvertChildren(parsed.get(), parsed->children, *document);
  // A document with only comments or instructions arrives here with no root and is reported at the
  // end of the text.
  if (document->Root() == nullptr) Fail(fileName, PositionOf(text, text.size()), "Root element is missing");
  return document;
}

}  // namespace xml
