// Metrics of the fonts that devices draw natively: the 35 standard
// PostScript fonts (widths read at build time through FreeType into
// ps_metrics.cc), and the PCL and HP stick fonts, measured with the
// PostScript font of the same design.
#ifndef VEX_TEXT_METRICS_H
#define VEX_TEXT_METRICS_H

namespace vx {

struct PsFontMetrics {
  const char *name;
  bool latin1;       // ISO Latin-1 encoded; false for Symbol and ZapfDingbats
  short cap_height;  // thousandths of the em
  short descent;
  short widths[256];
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

}  // namespace vx

#endif
