#pragma once
// Writing texts into generated C++ sources.
#include <cstdio>
#include <string>

namespace velmora::tools {

// A C string literal with every byte outside printable ASCII (and "?", against
// trigraphs) written as a three-digit octal escape, so no escape can run into
// the next character.
inline std::string c_literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c > 0x7e || c == '?') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace velmora::tools
