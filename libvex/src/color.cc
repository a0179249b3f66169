/*
 * Turns colour text into 16-bit components and derives greys and fill tints from them. Text
 * starting with '#' is read as hex digits; other text is normalised and looked up by binary search
 * in the generated table. The functions keep no state between calls.
 */
#include "color.h"

#include <cctype>
#include <cstring>

namespace vx {

static int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

static bool parse_hex(const char *s, Color16 *out) {
  if (std::strlen(s) != 7) return false;
  int v[6];
  // All six digits are checked before *out is written, so a bad one leaves it untouched.
  for (int i = 0; i < 6; i++)
    if ((v[i] = hex_digit(s[i + 1])) < 0) return false;
  // 8-bit components widen to 16 bits by repeating the byte (0xff -> 0xffff).
  out->r = static_cast<std::uint16_t>((v[0] * 16 + v[1]) * 0x101);
  out->g = static_cast<std::uint16_t>((v[2] * 16 + v[3]) * 0x101);
  out->b = static_cast<std::uint16_t>((v[4] * 16 + v[5]) * 0x101);
  return true;
}

bool color_parse(const char *name, Color16 *out) {
  if (name == nullptr) return false;
  if (name[0] == '#') return parse_hex(name, out);
  char key[64];
  std::size_t n = 0;
  for (const char *s = name; *s; s++) {
    if (*s == ' ' || *s == '\t') continue;
    // One byte stays free for the terminator, so a key holds at most 63 characters.
    if (n + 1 >= sizeof key) return false;  // longer than any colour name
    key[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(*s)));
  }
  key[n] = '\0';
  // The search relies on the table being in strcmp order, with names in lower case and without
  // blanks like the key.
  int lo = 0, hi = color_name_count - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = std::strcmp(key, color_names[mid].name);
    if (c == 0) {
      const ColorName &e = color_names[mid];
      out->r = static_cast<std::uint16_t>(e.r * 0x101);
      out->g = static_cast<std::uint16_t>(e.g * 0x101);
      out->b = static_cast<std::uint16_t>(e.b * 0x101);
      return true;
    }
    if (c < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return false;
}

Color16 color_to_grey(Color16 c) {
  double y = 0.30 * c.r + 0.59 * c.g + 0.11 * c.b;
  auto v = static_cast<std::uint16_t>(y > 65535.0 ? 65535 : y + 0.5);
  return Color16{v, v, v};
}

Color16 color_at_fill_level(Color16 c, int level) {
  if (level <= 1) return c;
  if (level >= 0xFFFF) return Color16{0xFFFF, 0xFFFF, 0xFFFF};
  // t runs from 0 at level 1 to 1 at 0xFFFF. Level 0x8000 gives 32767 / 65534 = 0.5, which turns a
  // component of 0 into 0x8000.
  double t = (level - 1) / double(0xFFFE);
  auto blend = [t](std::uint16_t v) {
    return static_cast<std::uint16_t>(v + t * (0xFFFF - v) + 0.5);
  };
  return Color16{blend(c.r), blend(c.g), blend(c.b)};
}

}  // namespace vx
