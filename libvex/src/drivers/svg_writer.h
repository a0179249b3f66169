// The SVG writer behind the "svg" format, shared with "html", which embeds
// the same picture in a page. A document holds one page; see svg.cc.
#ifndef VEX_DRIVERS_SVG_WRITER_H
#define VEX_DRIVERS_SVG_WRITER_H

#include <cstdio>
#include <string>
#include <string_view>

#include "driver.h"
#include "ps_out.h"

namespace vx {

struct SvgDoc;

// How the picture is written: a standalone file, or an svg element inside
// an HTML page whose text before the element is `prologue`.
struct SvgEmbedding {
  bool in_html = false;
  std::string prologue;
};

SvgDoc *svg_create(std::FILE *out, SvgEmbedding embedding);
void svg_destroy(SvgDoc *doc);
void svg_page_size(const vx_plotter_params *params, double *width, double *height);
void svg_begin_page(SvgDoc &doc, const PageSetup &page);
void svg_erase(SvgDoc &doc, Color16 background);
void svg_paint(SvgDoc &doc, const Path &path, const PaintStyle &style);
void svg_text(SvgDoc &doc, const TextRun &run);
// Markup of the caller's own between the elements drawn (a group).
void svg_markup(SvgDoc &doc, std::string_view markup);
// The side of the page, in the picture's units.
double svg_side(const SvgDoc &doc);
// Writes what is left of the picture, up to and including the end of the
// svg element; <0 on failure.
int svg_finish(SvgDoc &doc);
bool svg_failed(const SvgDoc &doc);

// The font attributes (family, weight, style) of a PostScript font name.
void put_svg_font(OutBuf &o, const std::string &name);
// A character as XML text; characters XML cannot hold are left out.
void put_xml_char(OutBuf &o, char32_t u);

}  // namespace vx

#endif
