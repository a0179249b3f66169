// The fonts of a PDF document. Each of the 35 PostScript fonts it shows
// becomes one or more font dictionaries (faces) of 256 codes on one
// descriptor and one embedded Type 1 subset: the first face in the font's
// own 8-bit encoding, further faces for the glyphs of the outlines beyond
// it, numbered as they come. Each face has a map from its codes to Unicode.
#include <algorithm>
#include <cstdio>

#include "pdf_doc.h"
#include "truetype_subset.h"
#include "../type1_font.h"
#include "../../messages.h"
#include "../../printable.h"
#include "../../text/metrics.h"
#include "../../text/ps_font_files.h"
#include "../../text/system_fonts.h"

namespace vx {

// Faces are added one at a time up to index k, and each takes its object number at once, so a page
// can refer to a face long before `write_face` writes it. The reference points into a vector, so a
// later call that adds a face may invalidate it.
PdfFace &face(PdfDoc &d, PdfFont &f, std::size_t k) {
  while (f.faces.size() <= k) {
    f.faces.emplace_back();
    f.faces.back().object = new_object(d);
  }
  return f.faces[k];
}

// Codes are kept by glyph name, so two characters that map to the same name share one code, and
// the Unicode map keeps the character that came first.
std::pair<int, int> beyond_code(PdfDoc &d, PdfFont &f, char32_t u) {
  const char *name = ps_glyph_name(f.name.c_str(), u);
  if (name == nullptr) return {0, -1};
  auto it = f.beyond.find(name);
  if (it != f.beyond.end()) return it->second;
  // `next_code` starts at 256, so the first glyph beyond the encoding opens a face; the `max`
  // makes that at least face 1 and leaves face 0 to the 8-bit codes. Codes run from 1 to 255: the
  // 255th glyph gets face 1, code 255, and the 256th gets face 2, code 1.
  if (f.next_code > 255) {
    f.next_code = 1;
    face(d, f, std::max<std::size_t>(f.faces.size(), 1));
  }
  int k = static_cast<int>(f.faces.size() - 1), code = f.next_code++;
  PdfFace &fc = f.faces[static_cast<std::size_t>(k)];
  NativeFont nf{};
  // A glyph without metrics still gets a code, with width 0.
  const PsGlyph *g =
      find_native_font(f.name.c_str(), &nf) && nf.metrics ? ps_glyph(nf.metrics, u) : nullptr;
  fc.glyph[code] = name;
  fc.unicode[code] = u;
  fc.width[code] = g ? g->width : 0;
  f.beyond.emplace(name, std::make_pair(k, code));
  return {k, code};
}

namespace {

// Writes the highest digit first and drops bits above the low 16: 0x41 becomes 0041.
void put_hex4(OutBuf &o, unsigned v) {
  static const char hex[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) o.ch(hex[(v >> shift) & 15]);
}

// A CMap from the font's codes (of one byte, or of two) to UTF-16.
std::string to_unicode_cmap(const std::vector<std::pair<int, std::uint32_t>> &codes,
                            bool two_bytes = false) {
  OutBuf o;
  o.put(
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n");
  // The code space must have the same code length as the entries below, or a reader would split
  // the strings wrongly.
  o.put(two_bytes ? "<0000> <FFFF>" : "<00> <FF>");
  o.put("\nendcodespacerange\n");
  // A bfchar block may hold at most 100 entries, so 250 codes go out as blocks of 100, 100 and 50.
  // An empty list writes no block.
  for (std::size_t i = 0; i < codes.size(); i += 100) {
    std::size_t n = std::min<std::size_t>(100, codes.size() - i);
    o.integer(static_cast<long>(n));
    o.put(" beginbfchar\n");
    for (std::size_t k = i; k < i + n; k++) {
      static const char hex[] = "0123456789ABCDEF";
      o.ch('<');
      if (two_bytes) {
        put_hex4(o, static_cast<unsigned>(codes[k].first));
      } else {
        // One-byte codes must lie in 0 to 255, since the high digit indexes `hex` directly.
        o.ch(hex[codes[k].first >> 4]);
        o.ch(hex[codes[k].first & 15]);
      }
      o.put("> <");
      std::uint32_t u = codes[k].second;
      // Characters beyond 16 bits become a surrogate pair: U+1D11E leaves 0xD11E after the
      // subtraction, which gives D834 and DD1E.
      if (u > 0xFFFF) {
        u -= 0x10000;
        put_hex4(o, 0xD800 + (u >> 10));
        put_hex4(o, 0xDC00 + (u & 0x3FF));
      } else {
        put_hex4(o, u);
      }
      o.put(">\n");
    }
    o.put("endbfchar\n");
  }
  o.put("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
  return o.str();
}

// One font dictionary: its codes' widths, glyph names and Unicode map,
// on the font's shared descriptor.
void write_face(PdfDoc &d, const std::string &base, const PdfFace &fc, int descriptor) {
  // The bounds start crossed, so the first named code sets both. A code counts here by its glyph
  // name, not by `used`.
  int first = 256, last = -1;
  std::vector<std::pair<int, std::uint32_t>> unicode;
  for (int c = 0; c < 256; c++) {
    if (fc.glyph[c].empty()) continue;
    first = std::min(first, c);
    last = std::max(last, c);
    if (fc.unicode[c] != 0) unicode.emplace_back(c, fc.unicode[c]);
  }
  // With no named code the range would stay 256 to -1; a single code 32 of width 0 keeps the
  // dictionary well formed.
  if (last < 0) first = last = 32;
  // The map's number is taken now because the dictionary refers to it, but its stream is written
  // after `endobj`: `emit` writes straight to the file, so one object must end before the next
  // begins.
  int to_unicode = new_object(d);
  begin_object(d, fc.object);
  OutBuf o;
  o.put("<< /Type /Font /Subtype /Type1 /BaseFont /");
  o.put(base);
  o.put(" /FirstChar ");
  o.integer(first);
  o.put(" /LastChar ");
  o.integer(last);
  o.put(" /Widths [");
  for (int c = first; c <= last; c++) {
    if (c != first) o.ch(' ');
    // Gaps get a 0, since the array needs one entry for each code from first to last.
    o.integer(fc.glyph[c].empty() ? 0 : fc.width[c]);
  }
  o.put("]\n/Encoding << /Type /Encoding /Differences [");
  // A code number is written only where a run of consecutive codes begins. Codes 65, 66 and 70
  // showing A, B and F give `65 /A /B 70 /F`. The start value -2 matches no code, so the first one
  // is always numbered.
  int expect = -2;
  for (int c = first; c <= last; c++) {
    if (fc.glyph[c].empty()) continue;
    if (c != expect) {
      o.ch(' ');
      o.integer(c);
    }
    o.put(" /");
    o.put(fc.glyph[c]);
    expect = c + 1;
  }
  o.put(" ] >>\n/FontDescriptor ");
  ref(o, descriptor);
  o.put(" /ToUnicode ");
  ref(o, to_unicode);
  o.put(" >>\nendobj\n");
  emit(d, o.str());
  stream_object(d, to_unicode, "", to_unicode_cmap(unicode), Z_DEFAULT_COMPRESSION);
}

// What a font descriptor says of a font, in thousandths of the em.
struct Descriptor {
  int flags;
  // Left, bottom, right, top.
  double bbox[4];
  double italic_angle, ascent, descent, cap_height, stem_v;
};

// The descriptor object, naming the embedded program (`file_key` is the
// kind of program: /FontFile for Type 1, /FontFile2 for TrueType) when
// there is one.
void write_descriptor(PdfDoc &d, int object, const std::string &base, const Descriptor &f,
                      const char *file_key, int file) {
  begin_object(d, object);
  OutBuf o;
  o.put("<< /Type /FontDescriptor /FontName /");
  o.put(base);
  o.put(" /Flags ");
  o.integer(f.flags);
  o.put(" /FontBBox [");
  for (int i = 0; i < 4; i++) {
    if (i) o.ch(' ');
    o.num(f.bbox[i], 3);
  }
  o.put("] /ItalicAngle ");
  o.num(f.italic_angle, 3);
  o.put(" /Ascent ");
  o.num(f.ascent, 3);
  o.put(" /Descent ");
  o.num(f.descent, 3);
  o.put(" /CapHeight ");
  o.num(f.cap_height, 3);
  o.put(" /StemV ");
  o.num(f.stem_v, 3);
  // 0 can stand for "no program" because `new_object` hands out numbers from 3 up.
  if (file) {
    o.ch(' ');
    o.put(file_key);
    o.ch(' ');
    ref(o, file);
  }
  o.put(" >>\nendobj\n");
  emit(d, o.str());
}

}  // namespace

// Call this after the last text in the font is shown: the names, the subset and the widths are all
// settled here from the codes marked so far. The subset comes before the faces because its outcome
// decides the base name that they and the descriptor print.
void write_font(PdfDoc &d, PdfFont &f) {
  NativeFont nf{};
  bool known = find_native_font(f.name.c_str(), &nf) && nf.metrics != nullptr;
  // A font without metrics is treated as Latin-1, with widths of 0 in its first face.
  bool latin1 = !known || nf.metrics->latin1;
  std::string path = ps_outline_path(f.name.c_str());
  Type1Program program;
  bool have_program = !path.empty() && type1_read(path, &program);
  if (!have_program && d.err != nullptr)
    std::fprintf(d.err, "%s: the outlines of the font `%s' cannot be read, so it is not embedded\n",
                 report_name(), printable(f.name.c_str()).c_str());

  // The first face's glyphs are those of the 8-bit encoding: ISO Latin-1,
  // or the font's own.
  PdfFace &own = face(d, f, 0);
  // `own` stays valid to the end, as no face is added after this point.
  std::vector<std::string> glyphs;
  for (int c = 0; c < 256; c++) {
    if (!own.used[c]) continue;
    if (latin1) {
      if (const char *n = latin1_glyph(static_cast<unsigned>(c))) own.glyph[c] = n;
      // Latin-1 codes equal their Unicode values, so 0xE9 maps to U+00E9 unless a character was
      // already recorded.
      if (own.unicode[c] == 0) own.unicode[c] = static_cast<char32_t>(c);
    } else if (have_program) {
      // Without the program these codes get no name here, and `write_face` passes over codes
      // without a name.
      own.glyph[c] = program.encoding[static_cast<std::size_t>(c)];
    }
    own.width[c] = known ? nf.metrics->widths[c] : 0;
  }
  // Names are gathered from all the faces, since they share one embedded program.
  for (const PdfFace &fc : f.faces)
    for (int c = 0; c < 256; c++)
      if (!fc.glyph[c].empty()) glyphs.push_back(fc.glyph[c]);

  // The program cut down to the glyphs shown; if it is not laid out as
  // expected, the whole program still draws them.
  Type1Stream sub;
  bool subset = have_program && type1_subset(program, glyphs, &sub);
  if (have_program && !subset) type1_whole(program, &sub);
  // The tag and plus sign mark a subset by PDF convention, so a program embedded whole keeps its
  // plain name.
  std::string base = (subset ? subset_tag(f.name, glyphs) + "+" : "") + f.name;
  int descriptor = new_object(d);
  int file = have_program ? new_object(d) : 0;
  for (const PdfFace &fc : f.faces) write_face(d, base, fc, descriptor);

  // Flags: fixed pitch 1, symbolic 4, non-symbolic 32, italic 64.
  Descriptor figures{
      (program.fixed_pitch ? 1 : 0) | (latin1 ? 32 : 4) | (program.italic_angle != 0 ? 64 : 0),
      {program.bbox[0], program.bbox[1], program.bbox[2], program.bbox[3]},
      program.italic_angle,
      program.bbox[3],
      program.bbox[1],
      known ? static_cast<double>(nf.metrics->cap_height) : 700,
      program.stem_v};
  write_descriptor(d, descriptor, base, figures, "/FontFile", file);

  // These are the sizes of the program's three parts before compression; `stream_object` adds the
  // compressed `/Length` itself.
  if (file) {
    OutBuf extra;
    extra.put(" /Length1 ");
    extra.integer(static_cast<long>(sub.length1));
    extra.put(" /Length2 ");
    extra.integer(static_cast<long>(sub.length2));
    extra.put(" /Length3 ");
    extra.integer(static_cast<long>(sub.length3));
    stream_object(d, file, extra.str(), sub.data, Z_DEFAULT_COMPRESSION);
  }
}

// Writes a chain of objects: the Type 0 font that pages select, its CID font, the descriptor and
// the embedded program, with a Unicode map beside them.
void write_standin(PdfDoc &d, const PdfStandIn &s) {
  SystemFontInfo info;
  std::set<unsigned> glyphs;
  std::vector<std::string> numbers;
  for (const auto &[g, shown] : s.glyphs) {
    glyphs.insert(g);
    numbers.push_back(std::to_string(g));
  }
  std::string program;
  const int font = s.system;
  // If either step fails, no file object is made and the font is written without an embedded
  // program.
  bool ok = system_font_info(font, &info) &&
            truetype_subset([font](const char tag[4],
                                   std::string *out) { return system_font_table(font, tag, out); },
                            glyphs, &program);
  std::string base = subset_tag(info.postscript_name, numbers) + "+" + info.postscript_name;
  int cid_font = new_object(d), descriptor = new_object(d), file = ok ? new_object(d) : 0;
  int to_unicode = new_object(d);

  begin_object(d, s.object);
  OutBuf o;
  o.put("<< /Type /Font /Subtype /Type0 /BaseFont /");
  o.put(base);
  o.put(" /Encoding /Identity-H /DescendantFonts [");
  ref(o, cid_font);
  o.put("] /ToUnicode ");
  ref(o, to_unicode);
  o.put(" >>\nendobj\n");
  emit(d, o.str());

  begin_object(d, cid_font);
  // The buffer is reused, so without this the Type 0 dictionary would be written a second time.
  o.clear();
  o.put("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /");
  o.put(base);
  o.put(
      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
      " /FontDescriptor ");
  ref(o, descriptor);
  // The identity map holds because `truetype_subset` keeps glyph numbers. Each width entry is a
  // glyph number followed by an array of one width.
  o.put(" /CIDToGIDMap /Identity /W [");
  for (const auto &[g, shown] : s.glyphs) {
    o.ch(' ');
    o.integer(static_cast<long>(g));
    o.put(" [");
    o.num(shown.second, 1);
    o.ch(']');
  }
  o.put(" ] >>\nendobj\n");
  emit(d, o.str());

  // Flags: symbolic 4 (the glyphs are named by number), italic 64.
  Descriptor figures{
      4 | (info.italic ? 64 : 0),
      {info.bbox[0] * 1000, info.bbox[1] * 1000, info.bbox[2] * 1000, info.bbox[3] * 1000},
      info.italic ? -12.0 : 0.0,
      info.ascent * 1000,
      info.descent * 1000,
      info.cap_height * 1000,
      80};
  // The font's measures are fractions of the em, scaled above to thousandths: an ascent of 0.9
  // becomes 900. The slant and stem width are fixed figures, not read from the font.
  write_descriptor(d, descriptor, base, figures, "/FontFile2", file);
  if (file) {
    OutBuf extra;
    extra.put(" /Length1 ");
    extra.integer(static_cast<long>(program.size()));
    stream_object(d, file, extra.str(), program, Z_DEFAULT_COMPRESSION);
  }
  // Codes here are glyph numbers, which can exceed 255, hence the two-byte form of the map.
  std::vector<std::pair<int, std::uint32_t>> unicode;
  for (const auto &[g, shown] : s.glyphs) unicode.emplace_back(static_cast<int>(g), shown.first);
  stream_object(d, to_unicode, "", to_unicode_cmap(unicode, true), Z_DEFAULT_COMPRESSION);
}

}  // namespace vx
