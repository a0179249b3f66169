// UTF-8 decoding of labels.
#include "utf8.h"

#include <strings.h>

namespace vx {

namespace {

// Length of the well-formed sequence that begins at s, or 0 when the bytes
// there are no well-formed sequence; `*prefix` is then the number of bytes
// of its longest well-formed beginning (at least 1), which is replaced by
// one U+FFFD. Overlong forms, surrogates and code points above U+10FFFF are
// malformed, as the Unicode standard has it.
int sequence(const unsigned char *s, char32_t *cp, int *prefix) {
  unsigned char b = s[0];
  *prefix = 1;
  if (b < 0x80) {
    *cp = b;
    return 1;
  }
  int n;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (b >= 0xC2 && b <= 0xDF)
    n = 2;
  else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  char32_t v = b & (0x7F >> n);
  for (int i = 1; i < n; i++) {
    unsigned char c = s[i];
    bool ok = i == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
    if (!ok) return 0;
    *prefix = i + 1;
    v = (v << 6) | (c & 0x3F);
  }
  *cp = v;
  return n;
}

}  // namespace

bool parse_text_encoding(const char *name, TextEncoding *out) {
  if (name == nullptr) return false;
  static const struct {
    const char *name;
    TextEncoding encoding;
  } names[] = {{"auto", TextEncoding::automatic},
               {"latin1", TextEncoding::latin1},
               {"utf8", TextEncoding::utf8}};
  for (const auto &n : names)
    if (strcasecmp(n.name, name) == 0) {
      *out = n.encoding;
      return true;
    }
  return false;
}

int utf8_sequence(const char *s, char32_t *cp) {
  int prefix;
  return sequence(reinterpret_cast<const unsigned char *>(s), cp, &prefix);
}

bool looks_like_utf8(const char *text) {
  if (text == nullptr) return false;
  bool multibyte = false;
  const auto *s = reinterpret_cast<const unsigned char *>(text);
  while (*s) {
    char32_t cp;
    int prefix;
    int n = sequence(s, &cp, &prefix);
    if (n == 0) return false;
    multibyte = multibyte || n > 1;
    s += n;
  }
  return multibyte;
}

std::vector<TextUnit> decode_label(const char *text, TextEncoding encoding) {
  std::vector<TextUnit> out;
  if (text == nullptr) return out;
  const auto *s = reinterpret_cast<const unsigned char *>(text);
  bool utf8 = encoding == TextEncoding::utf8 ||
              (encoding == TextEncoding::automatic && looks_like_utf8(text));
  if (!utf8) {
    for (; *s; s++) out.push_back({*s, false});
    return out;
  }
  while (*s) {
    char32_t cp;
    int prefix;
    int n = sequence(s, &cp, &prefix);
    if (n == 0) {
      out.push_back({replacement_character, true});
      s += prefix;
    } else {
      out.push_back({cp, n > 1});
      s += n;
    }
  }
  return out;
}

}  // namespace vx
