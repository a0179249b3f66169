// The "hpgl" format: HP-GL/2 for pen plotters and large-format printers.
// The page is the PAGESIZE paper in plotter units (1016 to the inch, origin
// at its lower left); the drawing area is its largest centred square,
// moved by the paper's offsets. Each page is written when it ends, the
// pages of a file separated by PG (advance the page). See hpgl_common.h
// for the instructions of a page.
#include "../params.h"
#include "hpgl_common.h"

namespace vx {

namespace {

struct HpglDoc {
  std::FILE *out;
  HpglPage page;
  int pages = 0;
  bool failed = false;
};

HpglDoc &doc(void *dev) { return *static_cast<HpglDoc *>(dev); }

void page_size(const vx_plotter_params *params, double *w, double *h) {
  PaperSize paper = page_size_of(params);
  *w = paper.width * hpgl_units_per_inch;
  *h = paper.height * hpgl_units_per_inch;
}

void begin_page(void *dev, const PageSetup &) {
  HpglDoc &d = doc(dev);
  hpgl_begin(d.page);
}

void end_page(void *dev) {
  HpglDoc &d = doc(dev);
  hpgl_end(d.page);
  OutBuf o;
  o.put(d.pages == 0 ? "BP;" : "PG;");
  o.put(d.page.body.s);
  o.ch('\n');
  d.pages++;
  if (!write_all(d.out, o.s)) d.failed = true;
  d.page.body.s.clear();
}

}  // namespace

extern const DriverOps driver_hpgl = {
    "hpgl",
    feature_wide_lines | feature_fill_rules | feature_stick_fonts | feature_extra_stick_fonts |
        feature_hershey_fonts | feature_multiple_pages | feature_paper,
    0.3 * hpgl_units_per_inch / 25.4,  // a 0.3 mm pen
    page_size,
    [](std::FILE *out, std::FILE *, const vx_plotter_params *) -> void * {
      HpglDoc *d = new HpglDoc;
      d->out = out;
      return d;
    },
    begin_page,
    end_page,
    [](void *, Color16) {},  // paper cannot be erased
    [](void *dev, const Path &path, const PaintStyle &s) { hpgl_paint(doc(dev).page, path, s); },
    [](void *dev, const TextRun &run) { hpgl_text(doc(dev).page, run); },
    [](void *dev) { std::fflush(doc(dev).out); },
    [](void *dev) -> int {
      HpglDoc &d = doc(dev);
      if (d.out == nullptr) return -1;
      return d.failed || std::fflush(d.out) != 0 ? -1 : 0;
    },
    [](void *dev) { delete static_cast<HpglDoc *>(dev); },
};

}  // namespace vx
