// What the "ps" and "ai" drivers share: documents built page by page and
// written at the end (so that the header can give the bounding box, the
// page count and the fonts), path and style output, and text. The pages
// are held in one spooled buffer (outbuf.h), so memory stays flat.
#ifndef VEX_DRIVERS_PS_COMMON_H
#define VEX_DRIVERS_PS_COMMON_H

#include <set>
#include <string>
#include <vector>

#include "driver.h"
#include "ps_out.h"

namespace vx {

struct PsPage {
  std::size_t start = 0;  // where the page's drawing begins in the body
  BBox box;
};

struct PsDoc {
  std::FILE *out = nullptr;
  bool ai = false;                 // Illustrator operators and conventions
  double width = 612, height = 792;
  OutBuf body;                     // the pages, each between its DSC comments
  std::vector<PsPage> pages;       // "ps": every page; "ai": the last one
  std::set<std::string> fonts;     // native fonts used
  // Style in effect on the current page (reset at each page).
  bool have_style = false;
  PaintStyle last;
  bool have_pen = false, have_fill = false;
  Color16 pen, fill;
  int rule = -1;
};

void ps_page_size(const vx_plotter_params *params, double *w, double *h);
PsDoc *ps_create(std::FILE *out, bool ai);
void ps_begin_page(PsDoc &d, const PageSetup &page);
void ps_erase(PsDoc &d, Color16 bg);
void ps_paint(PsDoc &d, const Path &path, const PaintStyle &style);
void ps_text(PsDoc &d, const TextRun &run);
int ps_finish(PsDoc &d);

}  // namespace vx

#endif
