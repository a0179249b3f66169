/*
 * Makes text fit to show in a message by walking it one UTF-8 sequence at a time. The length found
 * for each sequence, 0 for a malformed byte, decides both which control test applies and how far
 * the walk moves.
 */
#include "printable.h"

namespace {

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `s` (overlong forms,
// surrogates and values above U+10FFFF are not), or 0.
int sequence_length(const unsigned char *s) {
  const unsigned char b = s[0];
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return continuation(s[1]) ? 2 : 0;
  // The second byte's range shuts out overlong forms after E0 and F0, surrogates after ED, and
  // values above U+10FFFF after F4.
  const bool second_ok = (b == 0xE0)   ? s[1] >= 0xA0 && s[1] <= 0xBF
                         : (b == 0xED) ? s[1] >= 0x80 && s[1] <= 0x9F
                         : (b == 0xF0) ? s[1] >= 0x90 && s[1] <= 0xBF
                         : (b == 0xF4) ? s[1] >= 0x80 && s[1] <= 0x8F
                                       : continuation(s[1]);
  // The terminating zero is no continuation byte, so && stops before anything past it is read.
  if (b >= 0xE0 && b <= 0xEF) return second_ok && continuation(s[2]) ? 3 : 0;
  if (b >= 0xF0 && b <= 0xF4) return second_ok && continuation(s[2]) && continuation(s[3]) ? 4 : 0;
  return 0;
}

bool is_control(const unsigned char *s, int n) {
  if (n == 0) return s[0] >= 0x80 && s[0] < 0xA0;  // a C1 control in 8-bit terminals
  if (n == 2) return s[0] == 0xC2 && s[1] < 0xA0;  // U+0080 to U+009F
  return n == 1 && (s[0] < 0x20 || s[0] == 0x7F);
}

}  // namespace

std::string printable(const char *text) {
  std::string out;
  if (text == nullptr) return out;
  const auto *s = reinterpret_cast<const unsigned char *>(text);
  while (*s) {
    const int n = sequence_length(s);
    // A malformed byte counts as one, so the loop still advances and decoding restarts at the next
    // byte.
    const int len = n > 0 ? n : 1;
    if (is_control(s, n)) {
      for (int i = 0; i < len; i++) {
        // Each byte is escaped separately: U+009B, bytes C2 9B, becomes "\302\233".
        const char octal[] = {'\\', static_cast<char>('0' + (s[i] >> 6)),
                              static_cast<char>('0' + ((s[i] >> 3) & 7)),
                              static_cast<char>('0' + (s[i] & 7))};
        out.append(octal, sizeof octal);
      }
    } else {
      out.append(reinterpret_cast<const char *>(s), static_cast<std::size_t>(len));
    }
    s += len;
  }
  return out;
}
