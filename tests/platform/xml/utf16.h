/*
 * Encodes UTF-8 text as UTF-16 bytes in the chosen byte order, with the mark 0xFEFF as the first
 * code unit.
 */
#pragma once
// Test helper: UTF-8 text as UTF-16 with a byte-order mark.

#include <string>

namespace xmltest {

inline std::string Utf16(const std::string& utf8, bool bigEndian) {
  std::string out;
  auto unit = [&](char32_t u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  unit(0xFEFF);
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<std::size_t>(len);
    // Code points past U+FFFF become a surrogate pair: for U+1F600, 0xF600 gives 0xD800 + 0x3D =
    // 0xD83D, then 0xDC00 + 0x200 = 0xDE00.
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

}  // namespace xmltest
