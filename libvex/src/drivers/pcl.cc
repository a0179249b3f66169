// The "pcl" format: PCL 5 printer jobs whose pages are drawn in the
// printer's HP-GL/2. The job resets the printer (ESC E), selects the paper
// and portrait orientation; each page anchors the HP-GL/2 picture frame at
// the top left of PCL's logical page, makes it as wide as the logical page
// and as tall as the paper, enters HP-GL/2 (ESC %1B), draws, and returns to
// PCL (ESC %0A); pages are separated by form feeds and the job ends with a
// reset, which prints the last page. Device units are plotter units (1016
// to the inch) on the whole paper, as for "hpgl"; the logical page begins
// a little to the right of the paper's edge, so x is shifted by that
// offset when written. Text may use the stick and arc fonts and the
// printer's typefaces (hpgl_common.cc).
#include <strings.h>

#include "../params.h"
#include "hpgl_common.h"

namespace vx {

namespace {

struct PclPaper {
  const char *name;
  int code;          // ESC &l#A
  double offset_in;  // left edge of the portrait logical page
};

const PclPaper pcl_papers[] = {
    {"executive", 1, 0.25}, {"letter", 2, 0.25}, {"legal", 3, 0.25}, {"ledger", 6, 0.25},
    {"tabloid", 6, 0.25},   {"a5", 25, 71 / 300.0}, {"a4", 26, 71 / 300.0},
    {"a3", 27, 71 / 300.0}, {"b5", 45, 71 / 300.0}, {"b4", 46, 71 / 300.0},
};

struct PclDoc {
  std::FILE *out;
  PaperSize paper;
  const PclPaper *known = nullptr;
  HpglPage page;
  int pages = 0;
  bool failed = false;
};

PclDoc &doc(void *dev) { return *static_cast<PclDoc *>(dev); }

void page_size(const vx_plotter_params *params, double *w, double *h) {
  PaperSize paper = page_size_of(params);
  *w = paper.width * hpgl_units_per_inch;
  *h = paper.height * hpgl_units_per_inch;
}

double left_offset(const PclDoc &d) { return d.known ? d.known->offset_in : 0.25; }

void begin_page(void *dev, const PageSetup &) {
  PclDoc &d = doc(dev);
  d.page.x_shift = left_offset(d) * hpgl_units_per_inch;
  hpgl_begin(d.page);
}

void end_page(void *dev) {
  PclDoc &d = doc(dev);
  hpgl_end(d.page);
  OutBuf o;
  if (d.pages == 0) {
    o.put("\033E");
    if (d.known) {
      o.put("\033&l");
      o.integer(d.known->code);
      o.ch('A');
    }
    o.put("\033&l0O");
  } else {
    o.ch('\f');
  }
  // Picture frame in decipoints, anchored at the logical page's top left.
  double frame_w = d.paper.width - 2 * left_offset(d), frame_h = d.paper.height;
  o.put("\033*p0x0Y\033*c");
  o.integer(std::lround(frame_w * 720));
  o.put("x");
  o.integer(std::lround(frame_h * 720));
  o.put("Y\033*c0T\033%1B");
  o.put(d.page.body.s);
  o.put("\033%0A");
  d.pages++;
  if (!write_all(d.out, o.s)) d.failed = true;
  d.page.body.s.clear();
}

int finish(void *dev) {
  PclDoc &d = doc(dev);
  if (d.out == nullptr) return -1;
  if (d.pages > 0 && !write_all(d.out, "\033E")) d.failed = true;
  return d.failed || std::fflush(d.out) != 0 ? -1 : 0;
}

}  // namespace

extern const DriverOps driver_pcl = {
    "pcl",
    feature_wide_lines | feature_fill_rules | feature_stick_fonts | feature_pcl_fonts |
        feature_hershey_fonts | feature_multiple_pages | feature_paper,
    0.3 * hpgl_units_per_inch / 25.4,
    page_size,
    [](std::FILE *out, std::FILE *, const vx_plotter_params *params) -> void * {
      PclDoc *d = new PclDoc;
      d->out = out;
      d->paper = page_size_of(params);
      for (const PclPaper &p : pcl_papers)
        if (d->paper.name && strcasecmp(p.name, d->paper.name) == 0) d->known = &p;
      return d;
    },
    begin_page,
    end_page,
    [](void *, Color16) {},  // paper cannot be erased
    [](void *dev, const Path &path, const PaintStyle &s) { hpgl_paint(doc(dev).page, path, s); },
    [](void *dev, const TextRun &run) { hpgl_text(doc(dev).page, run); },
    [](void *dev) { std::fflush(doc(dev).out); },
    finish,
    [](void *dev) { delete static_cast<PclDoc *>(dev); },
};

}  // namespace vx
