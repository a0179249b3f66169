// Stroke fonts: parsing the embedded font files, the font table, and the
// mapping of each encoding's codes onto glyphs.
#include "hershey.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <strings.h>
#include <unordered_map>

namespace vx {

// Latin fonts have a sheared "-Oblique" twin where the data has no slanted
// file; the Symbol and Cyrillic files serve their bold form through a wider
// stroke.
const HersheyFont hershey_fonts[] = {
    {"HersheySerif", "timesr", henc_latin1, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheySerif-Italic", "timesi", henc_latin1, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheySerif-Bold", "timesrb", henc_latin1, false, 1.0, true, "HersheySerifSymbol-Bold"},
    {"HersheySerif-BoldItalic", "timesib", henc_latin1, false, 1.0, true,
     "HersheySerifSymbol-Bold"},
    {"HersheySans", "futural", henc_latin1, false, 1.0, true, "HersheySansSymbol"},
    {"HersheySans-Oblique", "futural", henc_latin1, true, 1.0, true, "HersheySansSymbol-Oblique"},
    {"HersheySans-Bold", "futuram", henc_latin1, false, 1.0, true, "HersheySansSymbol"},
    {"HersheySans-BoldOblique", "futuram", henc_latin1, true, 1.0, true,
     "HersheySansSymbol-Oblique"},
    {"HersheyScript", "scripts", henc_latin1, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheyScript-Bold", "scriptc", henc_latin1, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheyCursive", "cursive", henc_latin1, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheyGothicEnglish", "gothiceng", henc_latin1, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheyGothicGerman", "gothicger", henc_latin1, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheyGothicItalian", "gothicita", henc_latin1, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheySerifSymbol", "timesg", henc_symbol, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheySerifSymbol-Oblique", "timesg", henc_symbol, true, 1.0, true,
     "HersheySerifSymbol-Oblique"},
    {"HersheySerifSymbol-Bold", "timesg", henc_symbol, false, 1.8, true, "HersheySerifSymbol-Bold"},
    {"HersheySerifSymbol-BoldOblique", "timesg", henc_symbol, true, 1.8, true,
     "HersheySerifSymbol-BoldOblique"},
    {"HersheySansSymbol", "greek", henc_symbol, false, 1.0, true, "HersheySansSymbol"},
    {"HersheySansSymbol-Oblique", "greek", henc_symbol, true, 1.0, true,
     "HersheySansSymbol-Oblique"},
    {"HersheyCyrillic", "cyrillic", henc_koi8r, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheyCyrillic-Oblique", "cyrillic", henc_koi8r, true, 1.0, true,
     "HersheySerifSymbol-Oblique"},
    {"HersheyEUC", "japanese", henc_euc, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheyAstrology", "astrology", henc_plain, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheyMeteorology", "meteorology", henc_plain, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheyMusic", "music", henc_plain, false, 1.0, true, "HersheySerifSymbol"},
    {"HersheySymbolic", "symbolic", henc_plain, false, 1.0, true, "HersheySerifSymbol"},
};
// Taken from the array, so a new row needs no count changed. The row index is the font number used
// by lookups, fallback chains and the glyph store.
const int hershey_font_count = static_cast<int>(sizeof hershey_fonts / sizeof hershey_fonts[0]);

// Letter case is ignored, so "hersheysans" finds HersheySans. A null or unknown name gives -1,
// which build_glyph and the fallback chain treat as no font.
int hershey_font_index(const char *name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < hershey_font_count; i++)
    if (strcasecmp(hershey_fonts[i].name, name) == 0) return i;
  return -1;
}

namespace {

// File coordinates are divided by this: bearings 33 units apart give an advance of exactly 1 em.
constexpr double units_per_em = 33.0;
constexpr int baseline = 9;  // file y of the baseline (file y grows down)
// Horizontal shift per unit of height: a point 0.5 em above the baseline moves 0.1 em right, one
// below the baseline moves left.
constexpr double oblique_shear = 0.2;
// Cannot collide with a coordinate: the printable ASCII characters less 'R' run from -50 to 44.
constexpr signed char pen_up = -128;
// About 0.818 em. Given to two-byte codes that the Japanese font lacks, so that text keeps its
// spacing.
constexpr double kanji_advance = 27.0 / units_per_em;  // the data's kanji

// A glyph as the file has it, in file units with y growing down. `left` and `right` are the
// bearings; `xy` has an even length, and a pen lift takes up a whole pair.
struct RawGlyph {
  int left = 0, right = 0;
  std::vector<signed char> xy;  // x, y pairs; pen_up, pen_up between strokes
};

// Parses one file: each glyph is a five-column number, a three-column
// count of coordinate pairs (the bearings included) and the pairs, each
// coordinate a character offset from 'R'. A record may run over lines.
std::vector<RawGlyph> parse_file(const char *text) {
  std::vector<RawGlyph> glyphs;
  const char *s = text;
  while (*s) {
    while (*s == '\n' || *s == '\r') s++;
    // Five columns of number, three of count and two of bearings make ten characters; a shorter
    // rest holds no record and ends the parse.
    if (std::strlen(s) < 10) break;
    // Columns 5 to 7 hold the count, and blanks in them are passed over, so "  9" reads as 9. The
    // glyph number in columns 0 to 4 is not used: a glyph is known by its place in the file.
    int count = 0;
    for (int i = 5; i < 8; i++)
      if (s[i] >= '0' && s[i] <= '9') count = count * 10 + (s[i] - '0');
    s += 8;
    std::vector<char> data;
    // Line breaks are not counted, which lets a record wrap. A count of 9 reads 18 characters: 2
    // for the bearings and 16 for eight pairs. Text that ends early leaves fewer.
    while (*s && static_cast<int>(data.size()) < 2 * count) {
      if (*s != '\n' && *s != '\r') data.push_back(*s);
      s++;
    }
    while (*s && *s != '\n') s++;  // trailing blanks of the record
    // Without both bearings, as with a count of 0, parsing stops and the glyphs read so far are
    // kept.
    if (data.size() < 2) break;
    RawGlyph g;
    // With 'R' as zero, 'J' is -8 and 'Z' is 8; a glyph with those bearings is 16 units wide.
    g.left = data[0] - 'R';
    g.right = data[1] - 'R';
    // Starts after the two bearings; an odd character left at the end is dropped.
    for (std::size_t i = 2; i + 1 < data.size(); i += 2) {
      // A blank followed by 'R' lifts the pen. It must be tested before decoding, or it would
      // become the point (-50, 0).
      if (data[i] == ' ' && data[i + 1] == 'R') {
        g.xy.push_back(pen_up);
        g.xy.push_back(pen_up);
      } else {
        g.xy.push_back(static_cast<signed char>(data[i] - 'R'));
        g.xy.push_back(static_cast<signed char>(data[i + 1] - 'R'));
      }
    }
    // File order is what glyph_at indexes by, so a record must not be skipped or moved.
    glyphs.push_back(std::move(g));
  }
  return glyphs;
}

// The result refers to static storage and stays valid for the whole run. A name that no embedded
// file has gives an empty list, so each position in it is simply missing.
const std::vector<RawGlyph> &file_glyphs(const char *name) {
  // Parsed once, on first use; the initialisation of a function-local
  // static is safe when several threads ask at once.
  static const std::vector<std::vector<RawGlyph>> parsed = [] {
    std::vector<std::vector<RawGlyph>> files;
    // Parsed in the order of hershey_files, so that the index counted in the search below picks
    // the matching list.
    for (const HersheyFile *f = hershey_files; f->name; f++) files.push_back(parse_file(f->text));
    return files;
  }();
  static const std::vector<RawGlyph> none;
  int i = 0;
  for (const HersheyFile *f = hershey_files; f->name; f++, i++)
    if (std::strcmp(f->name, name) == 0) return parsed[static_cast<std::size_t>(i)];
  return none;
}

// A raw glyph in em units, shifted so that its left bearing is at x = 0.
StrokeGlyph convert(const RawGlyph &g) {
  // A glyph with bearings but no strokes, such as the blank, still counts as found.
  StrokeGlyph out;
  out.found = true;
  out.advance = (g.right - g.left) / units_per_em;
  std::vector<Point> cur;
  for (std::size_t i = 0; i + 1 < g.xy.size(); i += 2) {
    // Testing x is enough, because the parser writes pen_up to both halves of the pair.
    if (g.xy[i] == pen_up) {
      // Pen lifts in a row, or one at the start, do not leave empty strokes behind.
      if (!cur.empty()) out.strokes.push_back(std::move(cur));
      // The vector may just have been moved from; clearing it puts it in a known state before it
      // is reused.
      cur.clear();
      continue;
    }
    // Subtracting y from the baseline turns the axis upwards. With a left bearing of -8, the raw
    // point (0, -12) becomes (8/33, 21/33).
    cur.push_back({(g.xy[i] - g.left) / units_per_em, (baseline - g.xy[i + 1]) / units_per_em});
  }
  // The last stroke has no pen lift after it, so it is stored here.
  if (!cur.empty()) out.strokes.push_back(std::move(cur));
  return out;
}

// The first glyph of a file is position 32, the ASCII blank, so 'A' (65) is index 33. The test
// against 32 comes first because the unsigned subtraction would wrap below it. Null means that the
// file has no such glyph.
const RawGlyph *glyph_at(const char *file, unsigned position) {
  const std::vector<RawGlyph> &g = file_glyphs(file);
  if (position < 32 || position - 32 >= g.size()) return nullptr;
  return &g[position - 32];
}

// Gives a fresh glyph by value, so callers can scale, shift or add strokes without touching the
// parsed data. A missing position gives a glyph whose `found` is false.
StrokeGlyph from_file(const char *file, unsigned position) {
  const RawGlyph *g = glyph_at(file, position);
  return g ? convert(*g) : StrokeGlyph{};
}

// ---- ISO Latin-1 upper half, composed ----

enum Accent {
  acc_none,
  acc_grave,
  acc_acute,
  acc_circ,
  acc_tilde,
  acc_dier,
  acc_ring,
  acc_cedilla,
  acc_slash,
  // Depends on the letter: across the left side of a capital such as D, but above the blank when
  // the sign stands alone.
  acc_bar,
  acc_caron,
  acc_breve,
  acc_ogonek,
  acc_dot,
  acc_double_acute,
  acc_macron,
  // Needs the letter itself, not just its case, so latin_extended_glyph passes it straight to
  // add_stroke.
  acc_stroke
};

// One accented letter or lone accent. A base of 0 means no letter: only the width of 'o' is used.
struct Composite {
  unsigned char code, base;
  Accent accent;
};

// Searched after the special cases of latin1_sign and latin1_built, so a code handled there never
// reaches this table.
const Composite composites[] = {
    {0xC0, 'A', acc_grave},
    {0xC1, 'A', acc_acute},
    {0xC2, 'A', acc_circ},
    {0xC3, 'A', acc_tilde},
    {0xC4, 'A', acc_dier},
    {0xC5, 'A', acc_ring},
    {0xC7, 'C', acc_cedilla},
    {0xC8, 'E', acc_grave},
    {0xC9, 'E', acc_acute},
    {0xCA, 'E', acc_circ},
    {0xCB, 'E', acc_dier},
    {0xCC, 'I', acc_grave},
    {0xCD, 'I', acc_acute},
    {0xCE, 'I', acc_circ},
    {0xCF, 'I', acc_dier},
    {0xD0, 'D', acc_bar},
    {0xD1, 'N', acc_tilde},
    {0xD2, 'O', acc_grave},
    {0xD3, 'O', acc_acute},
    {0xD4, 'O', acc_circ},
    {0xD5, 'O', acc_tilde},
    {0xD6, 'O', acc_dier},
    {0xD8, 'O', acc_slash},
    {0xD9, 'U', acc_grave},
    {0xDA, 'U', acc_acute},
    {0xDB, 'U', acc_circ},
    {0xDC, 'U', acc_dier},
    {0xDD, 'Y', acc_acute},
    {0xE0, 'a', acc_grave},
    {0xE1, 'a', acc_acute},
    {0xE2, 'a', acc_circ},
    {0xE3, 'a', acc_tilde},
    {0xE4, 'a', acc_dier},
    {0xE5, 'a', acc_ring},
    {0xE7, 'c', acc_cedilla},
    {0xE8, 'e', acc_grave},
    {0xE9, 'e', acc_acute},
    {0xEA, 'e', acc_circ},
    {0xEB, 'e', acc_dier},
    {0xEC, 'i', acc_grave},
    {0xED, 'i', acc_acute},
    {0xEE, 'i', acc_circ},
    {0xEF, 'i', acc_dier},
    {0xF1, 'n', acc_tilde},
    {0xF2, 'o', acc_grave},
    {0xF3, 'o', acc_acute},
    {0xF4, 'o', acc_circ},
    {0xF5, 'o', acc_tilde},
    {0xF6, 'o', acc_dier},
    {0xF8, 'o', acc_slash},
    {0xF9, 'u', acc_grave},
    {0xFA, 'u', acc_acute},
    {0xFB, 'u', acc_circ},
    {0xFC, 'u', acc_dier},
    {0xFD, 'y', acc_acute},
    {0xFF, 'y', acc_dier},
    // Accents and signs on their own, drawn over a blank of the width of 'o'.
    {0xA8, 0, acc_dier},
    {0xAF, 0, acc_bar},
    {0xB4, 0, acc_acute},
    {0xB8, 0, acc_cedilla},
};

// The line is a stroke of its own and does not join the strokes already there. The advance is left
// alone.
void add_line(StrokeGlyph &g, Point a, Point b) { g.strokes.push_back({a, b}); }

// A small circle as a polygon of `sides` sides (more for a large one).
void add_dot(StrokeGlyph &g, Point c, double r, int sides = 8) {
  // The loop runs to `sides` inclusive, so the last point falls on the first and closes the
  // outline: 8 sides give 9 points.
  std::vector<Point> s;
  for (int i = 0; i <= sides; i++) {
    double t = i * 2 * 3.14159265358979323846 / sides;
    s.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  g.strokes.push_back(std::move(s));
}

// Horizontal extent and highest point of the ink, not of the bearings. `top` starts at 0, so a
// glyph wholly below the baseline reports 0; the lowest point is not reported.
void bounds(const StrokeGlyph &g, double *x0, double *x1, double *top) {
  *x0 = 1e9, *x1 = -1e9, *top = 0;
  for (const auto &s : g.strokes)
    for (Point p : s) {
      *x0 = std::min(*x0, p.x);
      *x1 = std::max(*x1, p.x);
      *top = std::max(*top, p.y);
    }
  // No point was seen. The full advance serves as the extent, so that a mark drawn over a blank is
  // centred in it.
  if (*x0 > *x1) *x0 = 0, *x1 = g.advance;
}

// The bar of the barred letters (l L d h H t T with stroke), across the
// letter's stem: its longest vertical line.
void add_stroke(StrokeGlyph &g, char base) {
  double x0, x1, top;
  bounds(g, &x0, &x1, &top);
  const double u = 1.0 / units_per_em;
  // If the letter has no near-vertical segment, the middle of its ink stands in for the stem. A
  // segment counts as vertical when its ends differ by less than half a unit in x.
  double stem = (x0 + x1) / 2, longest = 0;
  for (const auto &s : g.strokes)
    for (std::size_t i = 1; i < s.size(); i++)
      if (std::fabs(s[i].x - s[i - 1].x) < 0.5 * u && std::fabs(s[i].y - s[i - 1].y) > longest) {
        longest = std::fabs(s[i].y - s[i - 1].y);
        stem = (s[i].x + s[i - 1].x) / 2;
      }
  // The bar must miss the other parts of each letter: it slants across L, sits high on the
  // ascender of d and h, and crosses at half height for T and t.
  switch (base) {
    case 'l':
    case 'L': add_line(g, {stem - 3 * u, top * 0.35}, {stem + 3 * u, top * 0.6}); break;
    case 'd':
    case 'h': add_line(g, {stem - 3 * u, top * 0.8}, {stem + 3 * u, top * 0.8}); break;
    // H has two stems, so the bar runs from edge to edge, one unit beyond the ink, and ignores the
    // stem found above.
    case 'H': add_line(g, {x0 - u, top * 0.72}, {x1 + u, top * 0.72}); break;
    default: add_line(g, {stem - 3 * u, top * 0.5}, {stem + 3 * u, top * 0.5}); break;
  }
}

// Draws a mark onto a glyph, placed by the bounds of its ink. The advance does not change, so an
// accented letter sets as wide as its base. `capital` affects the lowest height of a mark and the
// form of the bar.
void add_accent(StrokeGlyph &g, Accent a, bool capital) {
  double x0, x1, top;
  bounds(g, &x0, &x1, &top);
  // A blank has no top of its own; 14 units stand in for it, which puts a lone accent at 16 units.
  if (g.strokes.empty()) top = 14.0 / units_per_em;
  const double u = 1.0 / units_per_em;
  double cx = (x0 + x1) / 2, y = top + 2 * u;
  // Keeps marks above a small letter at 9 units or higher. Those that hang below or cross the
  // letter do not use this height; the bar is left out too.
  if (!capital && a != acc_cedilla && a != acc_slash && a != acc_bar && a != acc_ogonek &&
      a != acc_stroke)
    y = std::max(y, 9 * u);
  switch (a) {
    case acc_grave: add_line(g, {cx - 2 * u, y + 4 * u}, {cx + u, y}); break;
    case acc_acute: add_line(g, {cx - u, y}, {cx + 2 * u, y + 4 * u}); break;
    case acc_circ: g.strokes.push_back({{cx - 3 * u, y}, {cx, y + 3 * u}, {cx + 3 * u, y}}); break;
    case acc_tilde:
      g.strokes.push_back(
          {{cx - 4 * u, y}, {cx - 2 * u, y + 2 * u}, {cx + 2 * u, y}, {cx + 4 * u, y + 2 * u}});
      break;
    case acc_dier:
      add_dot(g, {cx - 2.5 * u, y + u}, 0.7 * u);
      add_dot(g, {cx + 2.5 * u, y + u}, 0.7 * u);
      break;
    case acc_ring: add_dot(g, {cx, y + 2 * u}, 2 * u); break;
    // Drawn from the baseline down to 4 units below it, under the middle of the ink, whatever the
    // height of the letter.
    case acc_cedilla:
      g.strokes.push_back({{cx, 0}, {cx + 2 * u, -2 * u}, {cx, -4 * u}, {cx - 2 * u, -4 * u}});
      break;
    // Corner to corner of the ink, with one unit to spare at each end.
    case acc_slash: add_line(g, {x0 - u, -u}, {x1 + u, top + u}); break;
    case acc_bar:
      // A blank gets the bar above it, as for the lone macron sign. A capital gets it through the
      // left stem at half height, from 2 units outside the ink to 4 units inside.
      if (g.strokes.empty() || !capital)
        add_line(g, {cx - 3 * u, y + u}, {cx + 3 * u, y + u});
      else
        add_line(g, {x0 - 2 * u, top / 2}, {x0 + 4 * u, top / 2});
      break;
    case acc_caron:
      g.strokes.push_back({{cx - 3 * u, y + 3 * u}, {cx, y}, {cx + 3 * u, y + 3 * u}});
      break;
    case acc_breve:
      g.strokes.push_back({{cx - 3 * u, y + 3 * u},
                           {cx - 2 * u, y + u},
                           {cx, y},
                           {cx + 2 * u, y + u},
                           {cx + 3 * u, y + 3 * u}});
      break;
    // Hung from the right edge of the ink, unlike the cedilla, which is centred.
    case acc_ogonek:
      g.strokes.push_back({{x1 - u, 0}, {x1 - 3 * u, -2 * u}, {x1 - 2 * u, -4 * u}, {x1, -4 * u}});
      break;
    case acc_dot: add_dot(g, {cx, y + u}, 0.8 * u); break;
    case acc_double_acute:
      add_line(g, {cx - 3 * u, y}, {cx - u, y + 4 * u});
      add_line(g, {cx + u, y}, {cx + 3 * u, y + 4 * u});
      break;
    case acc_macron: add_line(g, {cx - 3 * u, y + u}, {cx + 3 * u, y + u}); break;
    // Here only the case is known, so the bar is drawn as for L or l.
    case acc_stroke: add_stroke(g, capital ? 'L' : 'l'); break;
    case acc_none: break;
  }
}

// Latin Extended-A letters: a base letter of the font and an accent.
struct ExtendedComposite {
  char16_t code;
  char base;
  Accent accent;
};

const ExtendedComposite extended_composites[] = {
    {0x100, 'A', acc_macron},  {0x101, 'a', acc_macron},       {0x102, 'A', acc_breve},
    {0x103, 'a', acc_breve},   {0x104, 'A', acc_ogonek},       {0x105, 'a', acc_ogonek},
    {0x106, 'C', acc_acute},   {0x107, 'c', acc_acute},        {0x108, 'C', acc_circ},
    {0x109, 'c', acc_circ},    {0x10A, 'C', acc_dot},          {0x10B, 'c', acc_dot},
    {0x10C, 'C', acc_caron},   {0x10D, 'c', acc_caron},        {0x10E, 'D', acc_caron},
    {0x10F, 'd', acc_caron},   {0x110, 'D', acc_bar},          {0x111, 'd', acc_stroke},
    {0x112, 'E', acc_macron},  {0x113, 'e', acc_macron},       {0x114, 'E', acc_breve},
    {0x115, 'e', acc_breve},   {0x116, 'E', acc_dot},          {0x117, 'e', acc_dot},
    {0x118, 'E', acc_ogonek},  {0x119, 'e', acc_ogonek},       {0x11A, 'E', acc_caron},
    {0x11B, 'e', acc_caron},   {0x11C, 'G', acc_circ},         {0x11D, 'g', acc_circ},
    {0x11E, 'G', acc_breve},   {0x11F, 'g', acc_breve},        {0x120, 'G', acc_dot},
    {0x121, 'g', acc_dot},     {0x122, 'G', acc_cedilla},      {0x124, 'H', acc_circ},
    {0x125, 'h', acc_circ},    {0x126, 'H', acc_stroke},       {0x127, 'h', acc_stroke},
    {0x128, 'I', acc_tilde},   {0x129, 'i', acc_tilde},        {0x12A, 'I', acc_macron},
    {0x12B, 'i', acc_macron},  {0x12C, 'I', acc_breve},        {0x12D, 'i', acc_breve},
    {0x12E, 'I', acc_ogonek},  {0x12F, 'i', acc_ogonek},       {0x130, 'I', acc_dot},
    {0x134, 'J', acc_circ},    {0x135, 'j', acc_circ},         {0x136, 'K', acc_cedilla},
    {0x137, 'k', acc_cedilla}, {0x139, 'L', acc_acute},        {0x13A, 'l', acc_acute},
    {0x13B, 'L', acc_cedilla}, {0x13C, 'l', acc_cedilla},      {0x13D, 'L', acc_caron},
    {0x13E, 'l', acc_caron},   {0x141, 'L', acc_stroke},       {0x142, 'l', acc_stroke},
    {0x143, 'N', acc_acute},   {0x144, 'n', acc_acute},        {0x145, 'N', acc_cedilla},
    {0x146, 'n', acc_cedilla}, {0x147, 'N', acc_caron},        {0x148, 'n', acc_caron},
    {0x14C, 'O', acc_macron},  {0x14D, 'o', acc_macron},       {0x14E, 'O', acc_breve},
    {0x14F, 'o', acc_breve},   {0x150, 'O', acc_double_acute}, {0x151, 'o', acc_double_acute},
    {0x154, 'R', acc_acute},   {0x155, 'r', acc_acute},        {0x156, 'R', acc_cedilla},
    {0x157, 'r', acc_cedilla}, {0x158, 'R', acc_caron},        {0x159, 'r', acc_caron},
    {0x15A, 'S', acc_acute},   {0x15B, 's', acc_acute},        {0x15C, 'S', acc_circ},
    {0x15D, 's', acc_circ},    {0x15E, 'S', acc_cedilla},      {0x15F, 's', acc_cedilla},
    {0x160, 'S', acc_caron},   {0x161, 's', acc_caron},        {0x162, 'T', acc_cedilla},
    {0x163, 't', acc_cedilla}, {0x164, 'T', acc_caron},        {0x165, 't', acc_caron},
    {0x166, 'T', acc_stroke},  {0x167, 't', acc_stroke},       {0x168, 'U', acc_tilde},
    {0x169, 'u', acc_tilde},   {0x16A, 'U', acc_macron},       {0x16B, 'u', acc_macron},
    {0x16C, 'U', acc_breve},   {0x16D, 'u', acc_breve},        {0x16E, 'U', acc_ring},
    {0x16F, 'u', acc_ring},    {0x170, 'U', acc_double_acute}, {0x171, 'u', acc_double_acute},
    {0x172, 'U', acc_ogonek},  {0x173, 'u', acc_ogonek},       {0x174, 'W', acc_circ},
    {0x175, 'w', acc_circ},    {0x176, 'Y', acc_circ},         {0x177, 'y', acc_circ},
    {0x178, 'Y', acc_dier},    {0x179, 'Z', acc_acute},        {0x17A, 'z', acc_acute},
    {0x17B, 'Z', acc_dot},     {0x17C, 'z', acc_dot},          {0x17D, 'Z', acc_caron},
    {0x17E, 'z', acc_caron},
};

// A code that is not in the table, such as 0x131, gives a glyph that is not found, and build_glyph
// then puts a blank in its place.
StrokeGlyph latin_extended_glyph(const char *file, unsigned code) {
  for (const ExtendedComposite &c : extended_composites)
    if (c.code == code) {
      StrokeGlyph g = from_file(file, static_cast<unsigned char>(c.base));
      // Returned as missing before a mark is drawn, since there is no letter to place it on.
      if (!g.found) return g;
      // The bar differs between l, d, H and t, so the base letter has to be passed on.
      if (c.accent == acc_stroke)
        add_stroke(g, c.base);
      else
        add_accent(g, c.accent, c.base >= 'A' && c.base <= 'Z');
      return g;
    }
  return {};
}

// Appends the strokes of `src`, scaled by k and shifted by (dx, dy).
void add_scaled(StrokeGlyph &g, const StrokeGlyph &src, double k, double dx, double dy) {
  // Only strokes are added; the caller sets the advance of the combined glyph.
  for (const auto &s : src.strokes) {
    std::vector<Point> t;
    for (Point p : s) t.push_back({p.x * k + dx, p.y * k + dy});
    g.strokes.push_back(std::move(t));
  }
}

// Signs and letters of the upper half that the files lack, built from
// glyphs of the lower half: ordinals, fractions, the circled signs, the
// ligatures, sharp s (the Greek beta of the matching style) and thorn.
StrokeGlyph latin1_built(const char *file, unsigned code) {
  const double u = 1.0 / units_per_em;
  StrokeGlyph g;
  // Set once for the signs assembled in `g`. Those that copy a single glyph take the flag of that
  // glyph, and an unknown code returns a fresh glyph that is not found, which sends latin1_sign on
  // to the accent table.
  g.found = true;
  switch (code) {
    case 0xAA:
    case 0xBA: {  // ordinals: a raised small letter over a bar
      StrokeGlyph l = from_file(file, code == 0xAA ? 'a' : 'o');
      // At 0.6 of its size the letter stands 9 units up, leaving one unit between its foot and the
      // bar at 8.
      add_scaled(g, l, 0.6, 0, 9 * u);
      g.advance = l.advance * 0.6;
      add_line(g, {u, 8 * u}, {g.advance - u, 8 * u});
      return g;
    }
    case 0xBC:
    case 0xBD:
    case 0xBE: {  // vulgar fractions
      // 0xBC is 1 over 4, 0xBD is 1 over 2 and 0xBE is 3 over 4.
      StrokeGlyph n = from_file(file, code == 0xBE ? '3' : '1');
      StrokeGlyph d = from_file(file, code == 0xBC ? '4' : code == 0xBD ? '2' : '4');
      // Both figures are halved, the upper raised by 10 units and the lower started 2 units after
      // it. With figures 20 units wide the advance is (20 + 20) * 0.5 + 2 = 22 units.
      add_scaled(g, n, 0.5, 0, 10 * u);
      add_scaled(g, d, 0.5, n.advance * 0.5 + 2 * u, 0);
      g.advance = (n.advance + d.advance) * 0.5 + 2 * u;
      add_line(g, {n.advance * 0.5 - 2 * u, -u}, {n.advance * 0.5 + 4 * u, 22 * u});
      return g;
    }
    case 0xA9:
    case 0xAE: {  // circled c and R
      StrokeGlyph l = from_file(file, code == 0xA9 ? 'c' : 'R');
      double x0, x1, top;
      bounds(l, &x0, &x1, &top);
      const double k = code == 0xA9 ? 0.7 : 0.5, cx = 11 * u, cy = 7 * u;
      // Subtracting the scaled middle of the ink puts the letter's centre on the circle's centre,
      // whatever its bearings.
      add_scaled(g, l, k, cx - k * (x0 + x1) / 2, cy - k * top / 2);
      // Radius 10 about x = 11 in an advance of 22 leaves one unit free on each side. 32 sides
      // keep so large a circle looking round.
      add_dot(g, {cx, cy}, 10 * u, 32);
      g.advance = 22 * u;
      return g;
    }
    case 0xA4: {  // currency sign
      g.advance = 16 * u;
      add_dot(g, {8 * u, 7 * u}, 4 * u, 16);
      // Four diagonal ticks. 2.8 units along both axes is about 3.96 from the centre, so each tick
      // starts at the edge of the circle of radius 4.
      for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
          add_line(g, {8 * u + sx * 2.8 * u, 7 * u + sy * 2.8 * u},
                   {8 * u + sx * 5.5 * u, 7 * u + sy * 5.5 * u});
      return g;
    }
    case 0xC6:
    case 0xE6: {  // AE and ae: the E joined to the A's stem side
      bool capital = code == 0xC6;
      StrokeGlyph a = from_file(file, capital ? 'A' : 'a');
      StrokeGlyph e = from_file(file, capital ? 'E' : 'e');
      double ax0, ax1, atop, ex0, ex1, etop;
      bounds(a, &ax0, &ax1, &atop);
      bounds(e, &ex0, &ex1, &etop);
      // Where the left edge of the E's ink goes: the middle of the A, or for the small pair 2
      // units inside the right edge of the a.
      double join = capital ? (ax0 + ax1) / 2 : ax1 - 2 * u;
      for (const auto &s : a.strokes) {  // the A loses its right leg
        // Starts as false for the small letter, so all its strokes stay. For the capital, a stroke
        // goes only when every point is more than half a unit right of the join.
        bool right = capital;
        for (Point p : s) right = right && p.x > join + 0.5 * u;
        if (!right) g.strokes.push_back(s);
      }
      // The shift of join - ex0 moves the E's ink, not its bearing, onto the join; the advance
      // below uses the same shift.
      add_scaled(g, e, 1, join - ex0, 0);
      g.advance = join - ex0 + e.advance;
      return g;
    }
    case 0xDF: {
      StrokeGlyph b = from_file(std::strncmp(file, "futura", 6) == 0 ? "greek" : "timesg", 'b');
      return b.found ? b : StrokeGlyph{};
    }
    case 0xFE: {  // thorn: p with its stem carried up to the ascender
      g = from_file(file, 'p');
      double lx0, lx1, ltop;
      bounds(from_file(file, 'l'), &lx0, &lx1, &ltop);
      // The stem is taken to be the longest exactly vertical stroke of two points. The pointer
      // refers into g.strokes, so nothing may be added to it before the stem is changed.
      std::vector<Point> *stem = nullptr;
      double longest = 0;
      for (auto &s : g.strokes)
        if (s.size() == 2 && std::fabs(s[0].x - s[1].x) < 1e-9 &&
            std::fabs(s[0].y - s[1].y) > longest) {
          longest = std::fabs(s[0].y - s[1].y);
          stem = &s;
        }
      // Without such a stroke there is nothing to lengthen, and the letter is reported as missing.
      if (stem == nullptr) return {};
      // Only the upper end moves, up to the height of the font's 'l'; the descender stays as it
      // is.
      Point &up = (*stem)[0].y > (*stem)[1].y ? (*stem)[0] : (*stem)[1];
      up.y = ltop;
      return g;
    }
    default: return {};
  }
}

// Signs of the upper half made from whole glyphs of the lower half.
StrokeGlyph latin1_sign(const char *file, unsigned code) {
  auto turned = [&](unsigned c) {  // ¡ and ¿: the glyph turned half round
    StrokeGlyph g = from_file(file, c);
    // Sending (x, y) to (advance - x, h - y) is a half turn about (advance / 2, h / 2), so the
    // mark keeps its width.
    const double h = hershey_cap_height - hershey_descent;
    for (auto &s : g.strokes)
      for (Point &p : s) p = {g.advance - p.x, h - p.y};
    return g;
  };
  const double u = 1.0 / units_per_em;
  switch (code) {
    case 0xA0: return from_file(file, ' ');
    case 0xA1: return turned('!');
    case 0xBF: return turned('?');
    case 0xAD: return from_file(file, '-');
    // The blank lends its advance, and the dot sits in the middle of it, 5 units up.
    case 0xB7: {
      StrokeGlyph g = from_file(file, ' ');
      add_dot(g, {g.advance / 2, 5 * u}, 0.8 * u);
      return g;
    }
    case 0xB0: {
      StrokeGlyph g = from_file(file, ' ');
      g.advance = 10 * u;
      add_dot(g, {5 * u, 17 * u}, 3 * u);
      return g;
    }
    // The plus is raised by 3 units to make room for the bar on the baseline. The bounds are read
    // first, but only their x values are used, which the shift does not change.
    case 0xB1: {
      StrokeGlyph g = from_file(file, '+');
      double x0, x1, top;
      bounds(g, &x0, &x1, &top);
      for (auto &s : g.strokes)
        for (Point &p : s) p.y += 3 * u;
      add_line(g, {x0, 0}, {x1, 0});
      return g;
    }
    // Only the width of the plus is wanted. Its strokes are replaced by two diagonals centred 7
    // units up.
    case 0xD7: {
      StrokeGlyph g = from_file(file, '+');
      g.strokes.clear();
      double c = g.advance / 2, m = 7 * u;
      add_line(g, {c - 6 * u, m - 6 * u}, {c + 6 * u, m + 6 * u});
      add_line(g, {c - 6 * u, m + 6 * u}, {c + 6 * u, m - 6 * u});
      return g;
    }
    case 0xF7: {
      StrokeGlyph g = from_file(file, '-');
      double c = g.advance / 2;
      add_dot(g, {c, 13 * u}, u);
      add_dot(g, {c, u}, u);
      return g;
    }
    case 0xAC: {
      StrokeGlyph g = from_file(file, '-');
      double x0, x1, top;
      bounds(g, &x0, &x1, &top);
      // A hook of 4 units down from the right end of the hyphen.
      add_line(g, {x1, top}, {x1, top - 4 * u});
      return g;
    }
    // The width comes from the unbroken bar; its strokes give way to two pieces of 10 units with a
    // gap of 6 between them.
    case 0xA6: {
      StrokeGlyph g = from_file(file, '|');
      g.strokes.clear();
      double c = g.advance / 2;
      add_line(g, {c, -7 * u}, {c, 3 * u});
      add_line(g, {c, 9 * u}, {c, 19 * u});
      return g;
    }
    case 0xB9:
    case 0xB2:
    case 0xB3: {  // superior figures: scaled and raised
      StrokeGlyph g = from_file(file, code == 0xB9 ? '1' : code == 0xB2 ? '2' : '3');
      // The raise is added after scaling, so the foot of the figure stands 9 units above the
      // baseline.
      for (auto &s : g.strokes)
        for (Point &p : s) p = {p.x * 0.6, p.y * 0.6 + 9 * u};
      g.advance *= 0.6;
      return g;
    }
    case 0xAB:
    case 0xBB: {
      StrokeGlyph g = from_file(file, code == 0xAB ? '<' : '>');
      // The width before scaling: the second mark is shifted by 0.35 of it and the advance becomes
      // 0.85. A width of 24 units gives a shift of 8.4 and an advance of 20.4.
      double w = g.advance;
      for (auto &s : g.strokes)
        for (Point &p : s) p = {p.x * 0.5, p.y * 0.5 + 3 * u};
      // The count is fixed before the loop, because the loop appends to the vector it reads;
      // otherwise it would go on copying its own copies.
      std::size_t n = g.strokes.size();
      for (std::size_t i = 0; i < n; i++) {
        // A copy, not a reference: push_back may move the strokes elsewhere in memory.
        std::vector<Point> s = g.strokes[i];
        for (Point &p : s) p.x += w * 0.35;
        g.strokes.push_back(std::move(s));
      }
      g.advance = w * 0.85;
      return g;
    }
    case 0xB5: {
      StrokeGlyph g = from_file(file, 'u');
      double x0, x1, top;
      bounds(g, &x0, &x1, &top);
      // The left edge of the u is carried down to 7 units below the baseline.
      add_line(g, {x0, top}, {x0, -7 * u});
      return g;
    }
    case 0xA2: {
      StrokeGlyph g = from_file(file, 'c');
      double x0, x1, top;
      bounds(g, &x0, &x1, &top);
      add_line(g, {(x0 + x1) / 2, -3 * u}, {(x0 + x1) / 2, top + 3 * u});
      return g;
    }
    case 0xA5: {
      StrokeGlyph g = from_file(file, 'Y');
      double x0, x1, top;
      bounds(g, &x0, &x1, &top);
      double c = (x0 + x1) / 2;
      add_line(g, {c - 4 * u, 5 * u}, {c + 4 * u, 5 * u});
      add_line(g, {c - 4 * u, 2 * u}, {c + 4 * u, 2 * u});
      return g;
    }
    default: break;
  }
  // Tried before the accent table. A built sign that comes back as not found falls through to that
  // table.
  if (StrokeGlyph b = latin1_built(file, code); b.found) return b;
  for (const Composite &c : composites)
    if (c.code == code) {
      StrokeGlyph g = from_file(file, c.base ? c.base : 'o');
      // The blanking has to come before add_accent, which recognises a lone accent by the absence
      // of strokes and then uses the 14-unit height.
      if (!c.base) g.strokes.clear();
      add_accent(g, c.accent, c.base >= 'A' && c.base <= 'Z');
      return g;
    }
  return {};
}

// Punctuation of Unicode text that the Latin-1 fonts build from their own
// glyphs: dashes, curved quotation marks, the bullet and the ellipsis.
StrokeGlyph unicode_punctuation(const char *file, unsigned code) {
  const double u = 1.0 / units_per_em;
  auto dash = [&](double advance) {
    // The hyphen gives the height of the line and tells whether the file has a dash at all; its
    // own stroke is discarded. One unit is left free at each end, so an em dash of 33 units is
    // drawn from 1 to 32.
    StrokeGlyph g = from_file(file, '-');
    double x0, x1, top;
    bounds(g, &x0, &x1, &top);
    g.strokes.clear();
    g.advance = advance;
    add_line(g, {u, top}, {advance - u, top});
    return g;
  };
  // Commas raised to the cap height (turned half round for the opening
  // marks), or at the baseline for the low marks; one or two of them.
  auto quote = [&](int count, bool turned, bool low) {
    StrokeGlyph comma = from_file(file, ',');
    // `bottom` is gathered here because bounds does not report it, and the half turn needs it. It
    // is 0 or below.
    double x0, x1, top, bottom = 0;
    bounds(comma, &x0, &x1, &top);
    for (const auto &s : comma.strokes)
      for (Point p : s) bottom = std::min(bottom, p.y);
    StrokeGlyph g;
    g.found = comma.found;
    // Width of the ink plus a gap of 2 units. A comma with 3 units of ink is repeated 5 units
    // further on, and the pair is 5 units wider than one comma.
    double step = (x1 - x0) + 2 * u;
    g.advance = comma.advance + (count - 1) * step;
    double dy = low ? 0 : 21 * u - top;  // the top at the cap height
    for (int i = 0; i < count; i++)
      for (auto s : comma.strokes) {
        for (Point &p : s) {
          // Turned about the middle of its own ink, the comma keeps the same top and bottom, so
          // the same dy suits both forms.
          if (turned) p = {x0 + x1 - p.x, top + bottom - p.y};
          p = {p.x + i * step, p.y + dy};
        }
        g.strokes.push_back(std::move(s));
      }
    return g;
  };
  // latin1 fonts are asked for any character above 0x17F here, so an unlisted one must come back
  // as not found for the fallback chain to move on.
  switch (code) {
    case 0x2013: return dash(17 * u);
    case 0x2014: return dash(33 * u);
    case 0x2018: return quote(1, true, false);
    case 0x2019: return quote(1, false, false);
    case 0x201A: return quote(1, false, true);
    case 0x201C: return quote(2, true, false);
    case 0x201D: return quote(2, false, false);
    case 0x201E: return quote(2, false, true);
    case 0x2022: {
      StrokeGlyph g = from_file(file, ' ');
      g.advance = 12 * u;
      // Three rings of radius 0.5, 1.5 and 2.5 units, one inside the other, fill the bullet, since
      // a stroke font can only draw lines.
      for (double r = 0.5; r <= 2.5; r += 1) add_dot(g, {6 * u, 7 * u}, r * u, 12);
      return g;
    }
    case 0xFFFD: {  // the replacement character: a question mark in a diamond
      StrokeGlyph q = from_file(file, '?');
      double x0, x1, top;
      bounds(q, &x0, &x1, &top);
      StrokeGlyph g;
      g.found = q.found;
      g.advance = 20 * u;
      // The diamond reaches 9 units from its centre, which leaves one unit on each side of the
      // 20-unit advance. The question mark is scaled to 0.45 and centred in it.
      const double cx = 10 * u, cy = 7 * u, r = 9 * u, k = 0.45;
      g.strokes.push_back({{cx - r, cy}, {cx, cy + r}, {cx + r, cy}, {cx, cy - r}, {cx - r, cy}});
      add_scaled(g, q, k, cx - k * (x0 + x1) / 2, cy - k * top / 2);
      return g;
    }
    case 0x2026: {
      StrokeGlyph dot = from_file(file, '.');
      StrokeGlyph g;
      g.found = dot.found;
      // Three full stops, each one advance after the last, so the ellipsis is as wide as three
      // typed dots.
      for (int i = 0; i < 3; i++) add_scaled(g, dot, 1, i * dot.advance, 0);
      g.advance = 3 * dot.advance;
      return g;
    }
    default: return {};
  }
}

// KOI8-R: the alphabet А..Я (without Ё) in the file's positions, and the
// KOI8-R order of the letters at 0xC0..0xDF (small) and 0xE0..0xFF.
const unsigned char cyr_upper[32] = {
    0x41, 0x42, 0x56, 0x47, 0x44, 0x5B, 0x48, 0x5A, 0x49, 0x45, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50,
    0x52, 0x53, 0x54, 0x59, 0x46, 0x58, 0x60, 0x4A, 0x51, 0x57, 0x5D, 0x24, 0x5F, 0x43, 0x55, 0x5E};
// In the same letter order as cyr_upper, because one index serves both. The small positions are
// not always 0x20 above the capitals, so they cannot be computed.
const unsigned char cyr_lower[32] = {
    0x61, 0x62, 0x76, 0x67, 0x64, 0x7B, 0x68, 0x7A, 0x69, 0x65, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70,
    0x72, 0x73, 0x74, 0x79, 0x66, 0x78, 0x25, 0x6A, 0x71, 0x77, 0x7C, 0x26, 0x7E, 0x63, 0x75, 0x7D};
// Each entry is an index from 0 to 31 into both letter tables, and each index occurs once.
const unsigned char koi8_order[32] = {30, 0,  1,  22, 4,  5,  20, 3, 21, 8,  9, 10, 11, 12, 13, 14,
                                      15, 31, 16, 17, 18, 19, 6,  2, 28, 27, 7, 24, 29, 25, 23, 26};

StrokeGlyph koi8r_glyph(const char *file, unsigned code) {
  // Yo lies below 0xC0, outside the ordered letters, so it must be caught before the range test.
  // Index 5 is ye in both tables.
  if (code == 0xA3 || code == 0xB3) {  // yo: ye with a diaeresis
    StrokeGlyph g = from_file(file, code == 0xB3 ? cyr_upper[5] : cyr_lower[5]);
    add_accent(g, acc_dier, code == 0xB3);
    return g;
  }
  // ASCII comes from the serif Latin file, as the Cyrillic file uses those positions for its own
  // letters. Codes from 0x80 to 0xBF other than yo are not found.
  if (code < 0xC0) return code < 0x80 ? from_file("timesr", code) : StrokeGlyph{};
  // Both halves share one order. 0xC1 gives entry 1, which is 0, and so position 0x61 of the small
  // letters; 0xE1 gives the same index and position 0x41 of the capitals.
  unsigned letter = koi8_order[(code - 0xC0) & 31];
  bool capital = code >= 0xE0;
  return from_file(file, capital ? cyr_upper[letter] : cyr_lower[letter]);
}

// JIS X 0208 row 4 (hiragana) cells 0x21..0x73 as positions of the file's
// hiragana; katakana (row 5) lie 0x50 further on. Small kana use the large
// glyph.
const unsigned char kana_positions[83] = {
    0x41, 0x41, 0x42, 0x42, 0x43, 0x43, 0x44, 0x44, 0x45, 0x45, 0x46, 0x78, 0x47, 0x79,
    0x48, 0x7A, 0x49, 0x7B, 0x4A, 0x7C, 0x4B, 0x7D, 0x4C, 0x7E, 0x4D, 0x7F, 0x4E, 0x80,
    0x4F, 0x81, 0x50, 0x82, 0x51, 0x83, 0x52, 0x52, 0x84, 0x53, 0x85, 0x54, 0x86, 0x55,
    0x56, 0x57, 0x58, 0x59, 0x5A, 0x87, 0x8C, 0x5B, 0x88, 0x8D, 0x5C, 0x89, 0x8E, 0x5D,
    0x8A, 0x8F, 0x5E, 0x8B, 0x90, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x64, 0x66, 0x66,
    0x68, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6E, 0x6F, 0x71, 0x72, 0x73};

// Pairs a two-byte code with its place in the Japanese file, for the characters outside the kana
// ranges.
struct JisGlyph {
  unsigned short jis;
  unsigned char position;
};
const JisGlyph jis_others[] = {
    {0x2122, 0x21}, {0x2123, 0x20}, {0x213C, 0x22}, {0x467C, 0x23}, {0x315F, 0x24}, {0x472F, 0x25},
    {0x4267, 0x26}, {0x3971, 0x27}, {0x3F4D, 0x28}, {0x456C, 0x29}, {0x4366, 0x2A}, {0x4B5C, 0x2B},
    {0x357E, 0x2C}, {0x3D50, 0x2D}, {0x3B7E, 0x2E}, {0x3E65, 0x2F}, {0x3C54, 0x30}, {0x3D3D, 0x31},
    {0x306C, 0x32}, {0x4673, 0x33}, {0x3B30, 0x34}, {0x3B4D, 0x35}, {0x385E, 0x36}, {0x4F3B, 0x37},
    {0x3C37, 0x38}, {0x467E, 0x39}, {0x3665, 0x3A}};

StrokeGlyph euc_glyph(const char *file, unsigned code) {
  if (code < 0x80) return from_file("timesr", code);
  unsigned row = code >> 8, cell = code & 0xFF;
  // This also turns away the single bytes 0x80 to 0xFF, whose row is 0 and whose cell is above
  // 0x7E or, for the one left, tested against the tables below without a match.
  if (cell < 0x21 || cell > 0x7E) return {};
  if (code == 0x2121) return from_file("timesr", ' ');
  if (row == 0x23) return from_file("timesr", cell);  // full-width letters and figures
  // The limit of 0x73 keeps the index within the 83 entries: 0x73 - 0x21 is 82.
  if ((row == 0x24 || row == 0x25) && cell <= 0x73) {
    // 0x2422 has cell 0x22, entry 1, position 0x41; the katakana 0x2522 adds 0x50 and gets 0x91.
    unsigned pos = kana_positions[cell - 0x21] + (row == 0x25 ? 0x50 : 0);
    return from_file(file, pos);
  }
  // Cells 0x75 and 0x76 exist only in the katakana row and lie beyond the table, so their
  // positions are given directly.
  if (row == 0x25 && cell == 0x75) return from_file(file, 0x96);
  if (row == 0x25 && cell == 0x76) return from_file(file, 0x99);
  for (const JisGlyph &j : jis_others)
    if (j.jis == code) return from_file(file, j.position);
  return {};
}

// Signs of the Symbol layout (upper half, and the few of the lower half
// that differ from ASCII) found in the mathematical file.
struct SymbolSign {
  unsigned char code, position;
};
// Looked up before the Greek file, so the entries below 0x80 replace what that file has at the
// same code.
const SymbolSign symbol_signs[] = {
    {0x24, 0x76}, {0x5C, 0x7E}, {0xA3, 0x26}, {0xA5, 0x5F}, {0xAC, 0x6B}, {0xAD, 0x6A},
    {0xAE, 0x69}, {0xAF, 0x6C}, {0xB0, 0x60}, {0xB1, 0x21}, {0xB3, 0x27}, {0xB4, 0x23},
    {0xB5, 0x5E}, {0xB6, 0x6D}, {0xB8, 0x78}, {0xB9, 0x3F}, {0xBA, 0x40}, {0xC0, 0x77},
    {0xC7, 0x67}, {0xC8, 0x65}, {0xC9, 0x66}, {0xCC, 0x64}, {0xCE, 0x68}, {0xD0, 0x7C},
    {0xD1, 0x6E}, {0xD5, 0x3A}, {0xD6, 0x62}, {0xD7, 0x24}, {0xE5, 0x3B}, {0xF2, 0x70},
};

// Greek letters with tonos or dialytika, as Unicode characters: the
// letter of the Symbol layout and an accent.
struct GreekComposite {
  char16_t code;
  char base;
  Accent accent;
};
const GreekComposite greek_composites[] = {
    {0x386, 'A', acc_acute}, {0x388, 'E', acc_acute}, {0x389, 'H', acc_acute},
    {0x38A, 'I', acc_acute}, {0x38C, 'O', acc_acute}, {0x38E, 'U', acc_acute},
    {0x38F, 'W', acc_acute}, {0x390, 'i', acc_dier},  {0x3AA, 'I', acc_dier},
    {0x3AB, 'U', acc_dier},  {0x3AC, 'a', acc_acute}, {0x3AD, 'e', acc_acute},
    {0x3AE, 'h', acc_acute}, {0x3AF, 'i', acc_acute}, {0x3B0, 'u', acc_dier},
    {0x3CA, 'i', acc_dier},  {0x3CB, 'u', acc_dier},  {0x3CC, 'o', acc_acute},
    {0x3CD, 'u', acc_acute}, {0x3CE, 'w', acc_acute},
};

StrokeGlyph symbol_glyph(const char *file, unsigned code) {
  // Symbol codes fit in one byte. Anything larger is a Unicode character that the fallback chain
  // passes through for accented Greek.
  if (code > 0xFF) {
    for (const GreekComposite &c : greek_composites)
      if (c.code == code) {
        StrokeGlyph g = from_file(file, static_cast<unsigned char>(c.base));
        if (g.found) add_accent(g, c.accent, c.base >= 'A' && c.base <= 'Z');
        return g;
      }
    return {};
  }
  for (const SymbolSign &s : symbol_signs)
    if (s.code == code) return from_file("mathlow", s.position);
  // The Greek files put the variant theta at 'q' and have no final sigma:
  // the Symbol positions 'J' and 'V' are taken from 'q' and 's'.
  unsigned at = code == 'J' ? 'q' : code == 'V' ? 's' : code;
  // Codes from 0x80 up are drawn only if the table of signs has them.
  return at < 0x80 ? from_file(file, at) : StrokeGlyph{};
}

// Builds a glyph from scratch: the encoding picks the routine, a missing glyph becomes a blank,
// and the slant is applied last. A font number out of range gives an empty glyph that is not
// found.
StrokeGlyph build_glyph(int font, unsigned code) {
  if (font < 0 || font >= hershey_font_count) return {};
  const HersheyFont &f = hershey_fonts[font];
  StrokeGlyph g;
  switch (f.encoding) {
    case henc_latin1:
      // 'A' is read from the file, 0x141 goes to the extended letters, 0x2014 to the punctuation
      // and 0xE9 to the Latin-1 signs. 0x80 to 0x9F have no glyph.
      g = code < 0x80    ? from_file(f.file, code)
          : code > 0xFF  ? (code < 0x180 ? latin_extended_glyph(f.file, code)
                                         : unicode_punctuation(f.file, code))
          : code >= 0xA0 ? latin1_sign(f.file, code)
                         : StrokeGlyph{};
      break;
    case henc_symbol: g = symbol_glyph(f.file, code); break;
    case henc_plain: g = code < 0x80 ? from_file(f.file, code) : StrokeGlyph{}; break;
    case henc_koi8r: g = koi8r_glyph(f.file, code); break;
    case henc_euc: g = euc_glyph(f.file, code); break;
  }
  if (!g.found) {
    // A glyph the font lacks: the advance of a blank, nothing drawn.
    g = from_file(f.encoding == henc_plain || f.encoding == henc_euc ? "timesr" : f.file, ' ');
    g.strokes.clear();
    // The blank just fetched says it was found, so the flag must be cleared again: the fallback
    // chain reads it to decide whether to try the next font.
    g.found = false;
    if (f.encoding == henc_euc && code > 0xFF) g.advance = kanji_advance;
  }
  // Slanting comes after all composition, so accents and added bars lean with their letter. The
  // advance stays that of the upright glyph.
  if (f.oblique)
    for (auto &s : g.strokes)
      for (Point &p : s) p.x += oblique_shear * p.y;
  return g;
}

// Enough for the characters of many fonts; a thread that asks for more
// starts its store afresh, so that its memory stays bounded.
constexpr std::size_t max_kept_glyphs = 4096;

}  // namespace

// The reference points into the calling thread's store. It holds until that thread asks for a
// glyph not yet kept while the store is full, so copy the glyph if it must outlive further calls.
const StrokeGlyph &hershey_glyph(int font, unsigned code) {
  // Every width and every drawing of a label asks for each of its glyphs
  // again, so each thread keeps the glyphs it has built.
  thread_local std::unordered_map<std::uint64_t, StrokeGlyph> kept;
  // The font fills the upper 32 bits and the code the lower: font 4 with code 0x41 is 0x400000041.
  // Going through a 32-bit unsigned type keeps a negative font number from being extended over
  // more bits.
  const std::uint64_t key =
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(font)) << 32 | code;
  if (auto it = kept.find(key); it != kept.end()) return it->second;
  // Emptied before the new glyph goes in, so the reference returned below is not affected.
  if (kept.size() >= max_kept_glyphs) kept.clear();
  // Missing glyphs are kept too, so asking for them again costs only a lookup.
  return kept.emplace(key, build_glyph(font, code)).first->second;
}

// For a missing glyph this is the width of the blank that takes its place, so measuring and
// drawing agree.
double hershey_advance(int font, unsigned code) { return hershey_glyph(font, code).advance; }

}  // namespace vx
