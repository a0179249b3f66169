// Reading a label's bytes as characters. A label is ISO Latin-1 bytes (as
// the metafiles and scripts of old have them) or UTF-8; "auto" takes it as
// UTF-8 only when it is well-formed UTF-8 with at least one multi-byte
// sequence, since Latin-1 text almost never is.
#ifndef VEX_TEXT_UTF8_H
#define VEX_TEXT_UTF8_H

#include <cstdint>
#include <vector>

namespace vx {

enum class TextEncoding : std::uint8_t { automatic, latin1, utf8 };

// The encoding named by a "TEXT_ENCODING" value ("auto", "latin1",
// "utf8"; any letter case); false for any other text.
bool parse_text_encoding(const char *name, TextEncoding *out);

// One character of a label. `unicode` is false for a byte taken as it is
// (Latin-1 reading, and ASCII in a UTF-8 label): it is a code of the
// label's font, which for most fonts is ISO Latin-1 but for the symbol,
// Cyrillic and Japanese fonts is their own. A decoded multi-byte sequence
// is a Unicode code point; under "utf8" a malformed one is U+FFFD.
struct TextUnit {
  char32_t c;
  bool unicode;
};

constexpr char32_t replacement_character = 0xFFFD;

// True when the text is well-formed UTF-8 and has a multi-byte sequence.
bool looks_like_utf8(const char *text);

std::vector<TextUnit> decode_label(const char *text, TextEncoding encoding);

// The length of the well-formed UTF-8 sequence that begins at `s` (its
// code point in `*cp`), or 0 when there is none there.
int utf8_sequence(const char *s, char32_t *cp);

// Appends the UTF-8 form of a code point.
template <class Out>
void put_utf8(Out &out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

}  // namespace vx

#endif
