/*
 * Checks how parse_label splits a label with backslash escapes into tokens. The helper show()
 * turns the token list back into one string, with plain bytes as they are and other tokens in
 * brackets, so each case is just a pair of strings. The first test takes complete escapes; the
 * second takes incomplete or unknown ones, which must come back byte for byte, and a null label,
 * which must give no tokens.
 */
#include <gtest/gtest.h>

#include "text/escapes.h"

using namespace vx;

namespace {

// A compact picture of the tokens: bytes as themselves, other tokens as
// bracketed names.
std::string show(const char *label) {
  std::string s;
  for (const TextToken &t : parse_label(label)) {
    // There is no default, so an op without a case here would vanish from the picture unnoticed.
    switch (t.op) {
      case TextOp::byte: s += static_cast<char>(t.code); break;
      case TextOp::unicode: {
        char buf[16];
        std::snprintf(buf, sizeof buf, "[U+%04X]", t.code);
        s += buf;
        break;
      }
      case TextOp::symbol: s += "[S" + std::string(1, static_cast<char>(t.code)) + "]"; break;
      case TextOp::jis: {
        char buf[16];
        std::snprintf(buf, sizeof buf, "[J%04X]", t.code);
        s += buf;
        break;
      }
      case TextOp::sup_begin: s += "[sp]"; break;
      case TextOp::sup_end: s += "[ep]"; break;
      case TextOp::sub_begin: s += "[sb]"; break;
      case TextOp::sub_end: s += "[eb]"; break;
      case TextOp::mark: s += "[mk]"; break;
      case TextOp::back_to_mark: s += "[rt]"; break;
      // to_string gives six decimals and the cut keeps five characters without rounding: 1/6 shows
      // as 0.166 and -1/2 as -0.50, the sign taking one place.
      case TextOp::move: s += "[m" + std::to_string(t.amount).substr(0, 5) + "]"; break;
      case TextOp::font_style: s += "[f" + std::string(1, static_cast<char>(t.code)) + "]"; break;
    }
  }
  return s;
}

}  // namespace

TEST(Escapes, ParsedIntoTokens) {
  struct Case {
    const char *label, *tokens;
  } cases[] = {
      {"x\\sp2\\ep", "x[sp]2[ep]"},
      {"a\\sbi\\eb", "a[sb]i[eb]"},
      {"\\mu m", "\xd7 m"},
      {"\\*a\\*W\\*m", "[Sa][SW][Sm]"},
      {"AriJmo\\s-", "AriJmo[SV]"},
      {"\\r6x\\l2", "[m0.166]x[m-0.50]"},
      {"\\#J3d71\\#J463b", "[J3D71][J463B]"},
      {"\\mkab\\rtc", "[mk]ab[rt]c"},
      {"\\fBbold\\fP", "[fB]bold[fP]"},
      {"\\'e\\,c", "\xe9\xe7"},
      {"\\de\\+-", "\xb0\xb1"},
      {"a\\\\b", "a\\b"},
  };
  for (const Case &c : cases) EXPECT_EQ(show(c.label), c.tokens) << c.label;
}

TEST(Escapes, CutShortOrUnknownAreDrawnAsTheyAre) {
  struct Case {
    const char *label, *tokens;
  } cases[] = {
      {"end\\", "end\\"},
      {"\\s", "\\s"},
      {"\\#J3d", "\\#J3d"},
      {"\\#J12g4", "\\#J12g4"},
      {"C:\\qq", "C:\\qq"},
      {"\\zz", "\\zz"},
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(show(c.label), c.tokens) << c.label;
  EXPECT_TRUE(parse_label(nullptr).empty());
}
