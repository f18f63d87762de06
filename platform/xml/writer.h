#pragma once
// Writes a document tree as the settings file's bytes: the declaration with the
// version alone, two blanks of indentation a level, LF line ends (the last line
// too), empty elements closed by "/>", UTF-8 without a byte-order mark.

#include <string>

#include "platform/xml/document.h"

namespace xml {

std::string WriteXML(const Document& document);

}  // namespace xml
