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

#include "hpgl_common.h"

namespace vx {

namespace {

struct PclPaper {
  const char *name;
  int code;          // ESC &l#A
  double offset_in;  // left edge of the portrait logical page
};

const PclPaper pcl_papers[] = {
    {"executive", 1, 0.25}, {"letter", 2, 0.25},    {"legal", 3, 0.25},     {"ledger", 6, 0.25},
    {"tabloid", 6, 0.25},   {"a5", 25, 71 / 300.0}, {"a4", 26, 71 / 300.0}, {"a3", 27, 71 / 300.0},
    {"b5", 45, 71 / 300.0}, {"b4", 46, 71 / 300.0},
};

HpglJob &job_of(void *dev) { return *static_cast<HpglJob *>(dev); }

void begin_page(void *dev, const PageSetup &) {
  HpglJob &job = job_of(dev);
  job.page.x_shift = job.left_offset * hpgl_units_per_inch;
  OutBuf o;
  if (job.pages == 0) {
    o.put("\033E");
    if (job.paper_code) {
      o.put("\033&l");
      o.integer(job.paper_code);
      o.ch('A');
    }
    o.put("\033&l0O");
  } else {
    o.ch('\f');
  }
  // Picture frame in decipoints, anchored at the logical page's top left.
  double frame_w = job.paper.width - 2 * job.left_offset, frame_h = job.paper.height;
  o.put("\033*p0x0Y\033*c");
  o.integer(std::lround(frame_w * 720));
  o.put("x");
  o.integer(std::lround(frame_h * 720));
  o.put("Y\033*c0T\033%1B");
  hpgl_job_begin(job, o.str());
}

}  // namespace

// Paper cannot be erased: the driver has no erase.
extern constexpr DriverOps driver_pcl = {
    .features = feature_wide_lines | feature_dashes | feature_fill_rules | feature_stick_fonts |
                feature_extra_stick_fonts | feature_pcl_fonts | feature_hershey_fonts |
                feature_multiple_pages | feature_paper,
    .default_line_width = 0.3 * hpgl_units_per_inch / 25.4,
    .units_per_inch = hpgl_units_per_inch,
    .page_size = hpgl_page_size,
    .create = [](std::FILE *out, std::FILE *, const vx_plotter_params *params) -> void * {
      HpglJob *job = new HpglJob;
      job->out = out;
      job->paper = page_size_of(params);
      for (const PclPaper &p : pcl_papers)
        if (job->paper.name && strcasecmp(p.name, job->paper.name) == 0) {
          job->paper_code = p.code;
          job->left_offset = p.offset_in;
        }
      return job;
    },
    .begin_page = begin_page,
    .end_page = [](void *dev) { hpgl_job_end(job_of(dev), "\033%0A"); },
    .paint_path = hpgl_job_paint,
    .draw_text = hpgl_job_text,
    .flush = hpgl_job_flush,
    .finish = [](void *dev) -> int {
      HpglJob &job = job_of(dev);
      return hpgl_job_finish(job, job.pages > 0 ? "\033E" : "");
    },
    .destroy = hpgl_job_destroy,
    .failed = hpgl_job_failed,
};
VX_CHECK_DRIVER(driver_pcl);

}  // namespace vx
