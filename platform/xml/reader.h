#pragma once
// Reads the bytes of an XML file into a document tree.
//
// Accepted: UTF-8 (with or without a byte-order mark), UTF-16 with a
// byte-order mark, ISO-8859-1 when the declaration names it; version 1.0 or
// 1.1; exactly one root element. Character references and the predefined
// entities are resolved; CDATA sections become text; whitespace-only text is
// dropped. Nothing outside the bytes is ever read: a document type declaration
// is refused, and no external entity or network resource is loaded.

#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/xml/document.h"

namespace xml {

// "In 'file:<name>' (line L pos P): <reason>", L and P where reading stopped.
class EXMLReadError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

// fileName names the source in error messages, as given ("./session").
std::unique_ptr<Document> ReadXML(std::string_view bytes, const std::string& fileName);

}  // namespace xml
