// Tables of the fonts' own encodings.
#include "charmaps.h"

namespace vx {

namespace {

// Greek capitals of the Symbol layout at 'A'..'Z'; the small letters are
// 0x20 further on, except the variant forms at 'j' and 'v'.
const char32_t symbol_upper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                   0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                   0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};

struct SymbolSign {
  unsigned char code;
  char32_t uni;
};
const SymbolSign symbol_signs[] = {
    {'"', 0x2200},  {'$', 0x2203},  {'\'', 0x220B}, {'*', 0x2217},  {'-', 0x2212},  {'@', 0x2245},
    {0xA2, 0x2032}, {0xA3, 0x2264}, {0xA5, 0x221E}, {0xAB, 0x2194}, {0xAC, 0x2190}, {0xAD, 0x2191},
    {0xAE, 0x2192}, {0xAF, 0x2193}, {0xB0, 0xB0},   {0xB1, 0xB1},   {0xB3, 0x2265}, {0xB4, 0xD7},
    {0xB5, 0x221D}, {0xB6, 0x2202}, {0xB7, 0x2022}, {0xB8, 0xF7},   {0xB9, 0x2260}, {0xBA, 0x2261},
    {0xBB, 0x2248}, {0xC0, 0x2135}, {0xC1, 0x2111}, {0xC2, 0x211C}, {0xC3, 0x2118}, {0xC6, 0x2205},
    {0xC7, 0x2229}, {0xC8, 0x222A}, {0xCE, 0x2208}, {0xCF, 0x2209}, {0xD0, 0x2220}, {0xD1, 0x2207},
    {0xD5, 0x220F}, {0xD6, 0x221A}, {0xD7, 0x22C5}, {0xDE, 0x21D2}, {0xE1, 0x2329}, {0xE5, 0x2211},
    {0xF1, 0x232A}, {0xF2, 0x222B}};

// KOI8-R 0xC0..0xDF: the small letters in the encoding's order; the
// capitals follow at 0xE0..0xFF in the same order.
const char32_t koi8r_small[32] = {0x44E, 0x430, 0x431, 0x446, 0x434, 0x435, 0x444, 0x433,
                                  0x445, 0x438, 0x439, 0x43A, 0x43B, 0x43C, 0x43D, 0x43E,
                                  0x43F, 0x44F, 0x440, 0x441, 0x442, 0x443, 0x436, 0x432,
                                  0x44C, 0x44B, 0x437, 0x448, 0x44D, 0x449, 0x447, 0x44A};

}  // namespace

char32_t symbol_to_unicode(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return symbol_upper[c - 'A'];
  if (c >= 'a' && c <= 'z') {
    if (c == 'j') return 0x3D5;
    if (c == 'v') return 0x3D6;
    char32_t u = symbol_upper[c - 'a'];
    return u >= 0x391 && u <= 0x3A9 ? u + 0x20 : u;
  }
  for (const SymbolSign &s : symbol_signs)
    if (s.code == c) return s.uni;
  // Codes the encoding leaves empty draw nothing, rather than the Latin-1
  // letters of the same number.
  if (c == 0x7F || c == 0xF0 || c == 0xFF) return 0;
  return c;
}

unsigned char unicode_to_symbol(char32_t u) {
  if (u < 0x80) {
    // ASCII figures and punctuation that the layout shares.
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u < 0x20 || u == 0x7F) return 0;
    for (const SymbolSign &s : symbol_signs)
      if (s.code == u) return 0;
    return static_cast<unsigned char>(u);
  }
  for (unsigned c = 'A'; c <= 'z'; c++)
    if ((c <= 'Z' || c >= 'a') && symbol_to_unicode(static_cast<unsigned char>(c)) == u)
      return static_cast<unsigned char>(c);
  for (const SymbolSign &s : symbol_signs)
    if (s.uni == u) return s.code;
  return 0;
}

unsigned char unicode_to_koi8r(char32_t u) {
  if (u < 0x80) return static_cast<unsigned char>(u);
  if (u == 0x451) return 0xA3;  // yo
  if (u == 0x401) return 0xB3;
  for (unsigned i = 0; i < 32; i++) {
    if (koi8r_small[i] == u) return static_cast<unsigned char>(0xC0 + i);
    if (koi8r_small[i] - 0x20 == u) return static_cast<unsigned char>(0xE0 + i);
  }
  return 0;
}

}  // namespace vx
