// Native font lookup and widths.
#include "metrics.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "fonttables.h"

namespace vx {

namespace {

// Turns a font name into the width table it is measured with, then answers width and glyph queries
// from that table. Names are matched by linear scans that ignore letter case and stop at a null
// name. A PCL or stick name takes a second step: its measured_as is looked up among the PostScript
// metrics. Results point into the tables rather than copying them.
const PsFontMetrics *ps_by_name(const char *name) {
  for (const PsFontMetrics *m = ps_metrics; m->name; m++)
    if (strcasecmp(m->name, name) == 0) return m;
  return nullptr;
}

}  // namespace

bool find_native_font(const char *name, NativeFont *out) {
  if (name == nullptr) return false;
  if (const PsFontMetrics *m = ps_by_name(name)) {
    *out = {m->name, native_ps, m, "Symbol"};
    return true;
  }
  for (const NativeAlias *a = pcl_fonts; a->name; a++)
    if (strcasecmp(a->name, name) == 0) {
      *out = {a->name, native_pcl, ps_by_name(a->measured_as), a->symbol_font};
      // The alias matched, yet its metrics may be missing; then the result is false although *out
      // is already written.
      return out->metrics != nullptr;
    }
  for (const NativeAlias *a = stick_fonts; a->name; a++)
    if (strcasecmp(a->name, name) == 0) {
      *out = {a->name, native_stick, ps_by_name(a->measured_as), a->symbol_font};
      return out->metrics != nullptr;
    }
  return false;
}

bool find_native_font_of_kind(const char *name, NativeKind kind, NativeFont *out) {
  if (name == nullptr) return false;
  const NativeAlias *table = kind == native_pcl     ? pcl_fonts
                             : kind == native_stick ? stick_fonts
                                                    : nullptr;
  // PostScript names come first in the general lookup, so one shared with a PCL font still gives
  // native_ps here.
  if (table == nullptr) return find_native_font(name, out) && out->kind == kind;
  for (const NativeAlias *a = table; a->name; a++)
    if (strcasecmp(a->name, name) == 0) {
      *out = {a->name, kind, ps_by_name(a->measured_as), a->symbol_font};
      return out->metrics != nullptr;
    }
  return false;
}

double native_advance(const NativeFont &f, unsigned char code) {
  return f.metrics ? f.metrics->widths[code] / 1000.0 : 0.5;
}

const PsGlyph *ps_glyph(const PsFontMetrics *m, char32_t u) {
  if (m == nullptr || m->glyphs == nullptr) return nullptr;
  const PsGlyph *end = m->glyphs + m->glyph_count;
  // The search relies on the glyphs being sorted; it stops at the first entry not below u, hence
  // the equality test after it.
  const PsGlyph *g = std::lower_bound(m->glyphs, end, u,
                                      [](const PsGlyph &a, char32_t b) { return a.unicode < b; });
  return g != end && g->unicode == u ? g : nullptr;
}

const char *ps_glyph_name(const char *font, char32_t u) {
  const PsGlyph *g = ps_glyph(ps_by_name(font ? font : ""), u);
  return g ? g->name : nullptr;
}

}  // namespace vx
