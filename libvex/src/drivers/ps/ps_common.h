// What the "ps" and "ai" drivers share: documents built page by page and
// written at the end (so that the header can give the bounding box, the
// page count and the fonts), path and style output, and text. The pages
// are held in one spooled buffer (outbuf.h), so memory stays flat.
#ifndef VEX_DRIVERS_PS_COMMON_H
#define VEX_DRIVERS_PS_COMMON_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include "../driver.h"
#include "../ps_out.h"

namespace vx {

// The line cap and join codes of PostScript, which pdf shares; a triangular
// cap or join has none and is drawn round.
inline int cap_code(Cap c) {
  return c == cap_round || c == cap_triangular ? 1 : c == cap_projecting ? 2 : 0;
}
inline int join_code(Join j) {
  return j == join_round || j == join_triangular ? 1 : j == join_bevel ? 2 : 0;
}

struct PsPage {
  std::size_t start = 0;  // where the page's drawing begins in the body
  BBox box;
};

// The glyphs of one font that a document shows: by code in the font's
// 8-bit encoding, and by name beyond it.
struct PsGlyphsUsed {
  bool codes[256] = {};
  std::set<std::string> names;
};

struct PsDoc {
  std::FILE *out = nullptr;
  std::FILE *err = nullptr;
  bool ai = false;  // Illustrator operators and conventions
  // The fonts' outlines are carried in the document ("EMBED_FONTS"), as
  // subsets of the glyphs used.
  bool embed = false;
  std::map<std::string, PsGlyphsUsed> used;  // kept when embedding
  double width = 612, height = 792;
  // The page is a figure of its own size (PAGESIZE "WxH"): the document's
  // bounding box is the whole page, not only what is drawn on it.
  bool figure_page = false;
  OutBuf body;                  // the pages, each between its DSC comments
  std::vector<PsPage> pages;    // "ps": every page; "ai": the last one
  std::set<std::string> fonts;  // native fonts used
  // Style in effect on the current page (reset at each page).
  bool have_style = false;
  PaintStyle last;
  bool have_pen = false, have_fill = false;
  Color16 pen, fill;
  int rule = -1;
  bool glyph_names = false;  // some text selects glyphs by name (Tg, Tgm)
};

void ps_page_size(const vx_plotter_params *params, double *w, double *h);
PsDoc *ps_create(std::FILE *out, std::FILE *err, bool ai, const vx_plotter_params *params);
void ps_begin_page(PsDoc &d, const PageSetup &page);
void ps_erase(PsDoc &d, Color16 bg);
void ps_paint(PsDoc &d, const Path &path, const PaintStyle &style);
void ps_text(PsDoc &d, const TextRun &run);
int ps_finish(PsDoc &d);

// The operations of the family; "ps" and "ai" differ in their features and
// in the conventions their documents follow.
template <bool ai>
constexpr DriverOps ps_family_driver(unsigned features) {
  return {
      .features = features,
      .default_line_width = 0.6,  // points
      .units_per_inch = 72.0,
      .page_size = ps_page_size,
      .create = [](std::FILE *out, std::FILE *err, const vx_plotter_params *params) -> void * {
        return ps_create(out, err, ai, params);
      },
      .begin_page = [](void *dev,
                       const PageSetup &page) { ps_begin_page(*static_cast<PsDoc *>(dev), page); },
      .erase = [](void *dev, Color16 bg) { ps_erase(*static_cast<PsDoc *>(dev), bg); },
      .paint_path =
          [](void *dev, const Path &path, const PaintStyle &style) {
            ps_paint(*static_cast<PsDoc *>(dev), path, style);
          },
      .draw_text = [](void *dev, const TextRun &run) { ps_text(*static_cast<PsDoc *>(dev), run); },
      .finish = [](void *dev) { return ps_finish(*static_cast<PsDoc *>(dev)); },
      .destroy = [](void *dev) { delete static_cast<PsDoc *>(dev); },
      .failed = [](const void *dev) { return static_cast<const PsDoc *>(dev)->body.failed(); },
  };
}

}  // namespace vx

#endif
