// What the "hpgl" and "pcl" drivers share: the HP-GL/2 body of a page.
// Device units are plotter units, 1016 to the inch (40 to the millimetre),
// origin at the lower left, y up, exactly as HP-GL/2 counts them, so points
// are written as rounded integers with no scaling instruction. Colours are
// pens of a palette defined with PC as they are met (pen 1 starts black);
// dash patterns are user line types (UL, then LT in millimetres), or are
// cut into segments where HP-GL/2 cannot start a pattern part-way;
// fills are polygon-mode polygons filled with FP in either fill rule and
// edged with EP; native text is LB in the stick and arc fonts (and, inside
// PCL, the printer's own typefaces), chosen with SD and sized with SI.
#ifndef VEX_DRIVERS_HPGL_COMMON_H
#define VEX_DRIVERS_HPGL_COMMON_H

#include <string>
#include <vector>

#include "../params.h"
#include "driver.h"
#include "ps_out.h"

namespace vx {

constexpr double hpgl_units_per_inch = 1016.0;

struct HpglPage {
  OutBuf body;
  double x_shift = 0;         // subtracted from device x (the PCL logical page's offset)
  std::vector<Color16> pens;  // pens[i] is pen i + 1
  int pen = 0;                // selected pen, 0 before any
  double width_mm = -1;       // pen width in effect
  int cap = -1, join = -1;
  bool at_known = false;  // the pen position is (px, py)
  long px = 0, py = 0;
  bool down = false;
  std::string line_type;    // the UL and LT instructions in effect ("" solid)
  std::string font_select;  // the SD instruction in effect
  std::string char_size;    // the SI instruction in effect ("" for none)
  double dir = 0;           // label direction in effect, degrees
};

// A file of HP-GL/2 pages, standalone ("hpgl") or inside a PCL job ("pcl"),
// the device of both drivers. Nothing written ever changes, so the body
// streams to the output as it is built, in chunks, and each page is out
// when it ends.
struct HpglJob {
  std::FILE *out = nullptr;
  HpglPage page;
  int pages = 0;  // pages written
  bool failed = false;
  // PCL only: the paper's code among the printer's (0 when it has none)
  // and the left edge of its logical page, inches.
  PaperSize paper{};
  int paper_code = 0;
  double left_offset = 0.25;
};

// Operations the two drivers share; `dev` is an HpglJob.
void hpgl_page_size(const vx_plotter_params *params, double *width, double *height);
void hpgl_job_paint(void *dev, const Path &path, const PaintStyle &style);
void hpgl_job_text(void *dev, const TextRun &run);
void hpgl_job_flush(void *dev);
bool hpgl_job_failed(const void *dev);
void hpgl_job_destroy(void *dev);
// Begins a page after `head`; ends it with `tail` and writes what is left.
void hpgl_job_begin(HpglJob &job, const std::string &head);
void hpgl_job_end(HpglJob &job, const char *tail);
// The result of the whole job, after writing `trailer`.
int hpgl_job_finish(HpglJob &job, const char *trailer);

// Clears the page state and writes the instructions that begin a page's
// HP-GL/2 body (after BP or the PCL switch into HP-GL/2).
void hpgl_begin(HpglPage &pg);
// Writes the instructions that end a page's body.
void hpgl_end(HpglPage &pg);
void hpgl_paint(HpglPage &pg, const Path &path, const PaintStyle &style);
// A run in a stick or arc font, or one of the printer's typefaces.
void hpgl_text(HpglPage &pg, const TextRun &run);

// The SD instruction for a native font, or "" when the name is none of the
// stick or PCL fonts.
std::string hpgl_font_selection(const std::string &font, double size_units, double width_units,
                                std::size_t chars);

}  // namespace vx

#endif
