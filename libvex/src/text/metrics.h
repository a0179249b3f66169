// Metrics of the fonts that devices draw natively: the 35 standard
// PostScript fonts (widths read at build time through FreeType into
// ps_metrics.cc), and the PCL and HP stick fonts, measured with the
// PostScript font of the same design.
#ifndef VEX_TEXT_METRICS_H
#define VEX_TEXT_METRICS_H

namespace vx {

// A glyph of the outlines by its character: for a Latin-1 font one that
// the encoding lacks (code 0), for Symbol and ZapfDingbats every glyph of
// their own encoding (with its code there).
struct PsGlyph {
  char32_t unicode;
  unsigned char code;
  short width;       // thousandths of the em
  const char *name;  // the PostScript glyph name
};

struct PsFontMetrics {
  const char *name;
  bool latin1;       // ISO Latin-1 encoded; false for Symbol and ZapfDingbats
  short cap_height;  // thousandths of the em
  short descent;
  short widths[256];
  const PsGlyph *glyphs;  // sorted by character
  int glyph_count;
};
extern const PsFontMetrics ps_metrics[];  // ended by a null name

enum NativeKind { native_ps, native_pcl, native_stick };

// A native font: its name, its kind and the metrics it is measured with.
struct NativeFont {
  const char *name;
  NativeKind kind;
  const PsFontMetrics *metrics;
  const char *symbol_font;  // where named symbols come from
};

// Looks a name up among the PostScript, then PCL, then stick fonts (any
// letter case). False when it is none of them.
bool find_native_font(const char *name, NativeFont *out);
// The same for a font of one kind only (a PCL printer's Courier rather than
// the PostScript font of that name).
bool find_native_font_of_kind(const char *name, NativeKind kind, NativeFont *out);

// Advance of a byte in em units.
double native_advance(const NativeFont &f, unsigned char code);

// The glyph of the font's outlines that shows a character, or null.
const PsGlyph *ps_glyph(const PsFontMetrics *m, char32_t u);

// The PostScript glyph name of a character in a PostScript font, or null
// when the font's outlines lack it.
const char *ps_glyph_name(const char *font, char32_t u);

}  // namespace vx

#endif
