/*
 * Walks a string one UTF-8 sequence at a time, judging the decoded code point but copying or
 * escaping the original bytes.
 */
#include "printable.h"

#include "text/utf8.h"

namespace vx {

std::string printable(const char *text) {
  std::string out;
  if (text == nullptr) return out;
  for (const char *s = text; *s;) {
    char32_t cp = 0;
    int n = utf8_sequence(s, &cp);
    if (n == 0) {  // a byte outside UTF-8: a C1 control in 8-bit terminals
      n = 1;
      cp = static_cast<unsigned char>(*s);
    }
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      // U+0085, stored as C2 85, comes out as \302\205.
      for (int i = 0; i < n; i++) {
        // Unsigned, so that bytes from 0x80 up give a first digit of 2 or 3.
        unsigned char b = static_cast<unsigned char>(s[i]);
        out += '\\';
        out += static_cast<char>('0' + (b >> 6));
        out += static_cast<char>('0' + ((b >> 3) & 7));
        out += static_cast<char>('0' + (b & 7));
      }
    } else {
      out.append(s, static_cast<std::size_t>(n));
    }
    s += n;
  }
  return out;
}

}  // namespace vx
