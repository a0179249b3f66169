// The "hpgl" format: HP-GL/2 for pen plotters and large-format printers.
// The page is the PAGESIZE paper in plotter units (1016 to the inch, origin
// at its lower left); the drawing area is its largest centred square,
// moved by the paper's offsets. The first page begins with BP (begin
// plot), the others with PG (advance the page).
// See hpgl_common.h for the instructions of a page.
#include "hpgl_common.h"

namespace vx {

extern const DriverOps driver_hpgl = {
    "hpgl",
    feature_wide_lines | feature_dashes | feature_fill_rules | feature_stick_fonts |
        feature_extra_stick_fonts | feature_hershey_fonts | feature_multiple_pages | feature_paper,
    0.3 * hpgl_units_per_inch / 25.4,  // a 0.3 mm pen
    hpgl_page_size,
    [](std::FILE *out, std::FILE *, const vx_plotter_params *) -> void * {
      HpglJob *job = new HpglJob;
      job->out = out;
      return job;
    },
    [](void *dev, const PageSetup &) {
      HpglJob &job = *static_cast<HpglJob *>(dev);
      hpgl_job_begin(job, job.pages == 0 ? "BP;" : "PG;");
    },
    [](void *dev) { hpgl_job_end(*static_cast<HpglJob *>(dev), "\n"); },
    [](void *, Color16) {},  // paper cannot be erased
    hpgl_job_paint,
    hpgl_job_text,
    hpgl_job_flush,
    [](void *dev) -> int { return hpgl_job_finish(*static_cast<HpglJob *>(dev), ""); },
    hpgl_job_destroy,
};

}  // namespace vx
