// The 35 standard PostScript fonts for the raster canvas, rendered from the
// metric-compatible outlines of fonts-urw-base35 through FreeType, so that
// text in a bitmap looks like text in the PostScript output.
#ifndef VEX_RASTER_FONTS_H
#define VEX_RASTER_FONTS_H

#include <cairo.h>

#include <string>
#include <vector>

namespace vx {

// The font face for a PostScript font name (Helvetica for an unknown one),
// or null when the outlines are not installed. Faces are kept for the run.
cairo_font_face_t *ps_font_face(const char *ps_name);

// The glyphs of a text in the font's encoding (ISO Latin-1, or the font's
// own for Symbol and ZapfDingbats), placed along the baseline from x = 0 by
// their advances in the context's current font. A byte 0 is a glyph beyond
// the encoding, found by its character in `chars` (one per byte).
std::vector<cairo_glyph_t> ps_font_glyphs(cairo_t *cr, const char *ps_name, const std::string &text,
                                          const std::u32string &chars = {});

}  // namespace vx

#endif
