/*
 * Checks the stroke fonts glyph by glyph, without a plotter: a name is turned into a font index,
 * and the index with a character code gives strokes, an advance and a found flag. Most checks
 * compare two glyphs, such as an accented letter with its base or a capital with its small letter,
 * so they need few stored coordinates. Codes are read in the font's own encoding, so the same
 * number can mean different characters in two fonts.
 */
#include <gtest/gtest.h>

#include "text/hershey.h"

using namespace vx;

namespace {

// An unknown name fails the test but does not stop it: the -1 goes on to hershey_glyph, which
// answers with a glyph not found.
int font(const char *name) {
  int i = hershey_font_index(name);
  EXPECT_GE(i, 0) << name;
  return i;
}

std::size_t points(const StrokeGlyph &g) {
  std::size_t n = 0;
  for (const auto &s : g.strokes) n += s.size();
  return n;
}

}  // namespace

TEST(Hershey, EveryFontDrawsItsLetters) {
  for (int i = 0; i < hershey_font_count; i++) {
    // 0xE1 is the Cyrillic capital A in KOI8-R; 'A' would only reach that font's Latin half.
    StrokeGlyph g = hershey_glyph(i, hershey_fonts[i].encoding == henc_koi8r ? 0xE1 : 'A');
    EXPECT_TRUE(g.found) << hershey_fonts[i].name;
    EXPECT_GT(points(g), 2u) << hershey_fonts[i].name;
    EXPECT_GT(g.advance, 0.1) << hershey_fonts[i].name;
  }
  // Lookup ignores letter case but wants the whole name, so a bare prefix gives -1.
  EXPECT_EQ(hershey_font_index("hersheyserif-bold"), hershey_font_index("HersheySerif-Bold"));
  EXPECT_EQ(hershey_font_index("Hershey"), -1);
}

TEST(Hershey, LettersSitOnTheBaseline) {
  StrokeGlyph h = hershey_glyph(font("HersheySerif"), 'H');
  // The limits start on the wrong sides, so a glyph without points leaves lo at 1 and fails.
  double lo = 1, hi = -1;
  for (const auto &s : h.strokes)
    for (Point p : s) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
  EXPECT_NEAR(lo, 0, 1e-12);
  EXPECT_NEAR(hi, hershey_cap_height, 0.05);
}

TEST(Hershey, MissingGlyphsAreEmptyAdvances) {
  int serif = font("HersheySerif");
  double blank = hershey_advance(serif, ' ');
  for (unsigned code : {0x80u, 0x9Fu, 0x7Fu + 0x100u, 0u, 31u, 0xFFFFFFu}) {
    StrokeGlyph g = hershey_glyph(serif, code);
    EXPECT_FALSE(g.found) << code;
    EXPECT_TRUE(g.strokes.empty());
    EXPECT_DOUBLE_EQ(g.advance, blank);
  }
  // Indexes just outside both ends of the font table must be refused, not read.
  EXPECT_FALSE(hershey_glyph(-1, 'A').found);
  EXPECT_FALSE(hershey_glyph(hershey_font_count, 'A').found);
}

TEST(Hershey, LatinUpperHalfIsComposed) {
  int serif = font("HersheySerif");
  // An accented letter is its base letter with more strokes, as wide.
  for (auto [accented, base] : {std::pair{0xE9u, 'e'}, {0xC5u, 'A'}, {0xF1u, 'n'}, {0xE7u, 'c'}}) {
    StrokeGlyph a = hershey_glyph(serif, accented), b = hershey_glyph(serif, base);
    EXPECT_TRUE(a.found);
    EXPECT_GT(a.strokes.size(), b.strokes.size()) << accented;
    // Exact equality: the accent must add nothing to the advance.
    EXPECT_DOUBLE_EQ(a.advance, b.advance);
  }
  EXPECT_TRUE(hershey_glyph(serif, 0xBF).found);  // inverted question mark
  EXPECT_TRUE(hershey_glyph(serif, 0xB0).found);  // degree
  // Ordinals, fractions, circled signs, ligatures, sharp s and thorn are
  // built too, each drawn and wider than nothing.
  for (unsigned code :
       {0xA4u, 0xA9u, 0xAAu, 0xAEu, 0xBAu, 0xBCu, 0xBDu, 0xBEu, 0xC6u, 0xDFu, 0xE6u, 0xFEu}) {
    StrokeGlyph g = hershey_glyph(serif, code);
    EXPECT_TRUE(g.found) << code;
    EXPECT_GT(points(g), 4u) << code;
    EXPECT_GT(g.advance, 0.1) << code;
  }
  // The ligature is wider than either of its letters; thorn's stem rises
  // above its p.
  EXPECT_GT(hershey_advance(serif, 0xC6), hershey_advance(serif, 'E'));
  double p_top = 0, thorn_top = 0;
  for (const auto &s : hershey_glyph(serif, 'p').strokes)
    for (Point q : s) p_top = std::max(p_top, q.y);
  for (const auto &s : hershey_glyph(serif, 0xFE).strokes)
    for (Point q : s) thorn_top = std::max(thorn_top, q.y);
  EXPECT_GT(thorn_top, p_top + 0.1);
}

TEST(Hershey, Koi8rAndJisCodes) {
  int cyr = font("HersheyCyrillic"), euc = font("HersheyEUC");
  // KOI8-R small and capital letters are different glyphs of the same file.
  StrokeGlyph small = hershey_glyph(cyr, 0xC7), capital = hershey_glyph(cyr, 0xE7);
  // Stops here if either is missing, since a missing glyph may have no strokes to index below.
  ASSERT_TRUE(small.found && capital.found);
  EXPECT_GT(capital.strokes[0][0].y, small.strokes[0][0].y + 0.1);
  EXPECT_EQ(points(hershey_glyph(cyr, 'A')), points(hershey_glyph(font("HersheySerif"), 'A')));
  // Hiragana and katakana rows, full-width letters, and a code with no glyph.
  EXPECT_TRUE(hershey_glyph(euc, 0x2422).found);
  // Codes are plain JIS row and cell, each plus 0x20, without the high bits of EUC: 0x2422 is row
  // 4, cell 2.
  EXPECT_TRUE(hershey_glyph(euc, 0x2522).found);
  EXPECT_TRUE(hershey_glyph(euc, 0x2341).found);
  EXPECT_TRUE(hershey_glyph(euc, 0x467C).found);
  EXPECT_FALSE(hershey_glyph(euc, 0x3D71).found);
  // A missing character still takes up room.
  EXPECT_GT(hershey_glyph(euc, 0x3D71).advance, 0);
}

TEST(Hershey, SymbolFontsHaveTheMathematicalSigns) {
  int sym = font("HersheySerifSymbol");
  // Positions in the Symbol encoding, for example 0xA3 for less-or-equal and 0xF2 for the
  // integral.
  for (unsigned code : {0xA3u, 0xB3u, 0xA5u, 0xB1u, 0xD6u, 0xF2u, 0xB6u, 0x24u})
    EXPECT_TRUE(hershey_glyph(sym, code).found) << code;
  EXPECT_GT(hershey_glyph(font("HersheyCyrillic"), 0xB3).strokes.size(),
            hershey_glyph(font("HersheyCyrillic"), 0xE5).strokes.size());  // Yo and Ye
}

TEST(Hershey, ObliqueFormsLeanRight) {
  StrokeGlyph up = hershey_glyph(font("HersheySans"), 'I'),
              slant = hershey_glyph(font("HersheySans-Oblique"), 'I');
  ASSERT_FALSE(up.strokes.empty());
  ASSERT_EQ(up.strokes[0].size(), slant.strokes[0].size());
  Point top_up = up.strokes[0][0], top_slant = slant.strokes[0][0];
  // A slant moves a point further the higher it lies, so this relies on the first stroke starting
  // at the top.
  EXPECT_GT(top_slant.x, top_up.x);
}
