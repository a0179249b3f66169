// The "hpgl" format: HP-GL/2 for pen plotters and large-format printers.
// The page is the PAGESIZE paper in plotter units (1016 to the inch, origin
// at its lower left); the drawing area is its largest centred square,
// moved by the paper's offsets. The first page begins with BP (begin
// plot), the others with PG (advance the page).
// See hpgl_common.h for the instructions of a page.
#include "hpgl_common.h"

namespace vx {

// Paper cannot be erased: the driver has no erase.
extern constexpr DriverOps driver_hpgl = {
    .features = feature_wide_lines | feature_dashes | feature_fill_rules | feature_stick_fonts |
                feature_extra_stick_fonts | feature_hershey_fonts | feature_multiple_pages |
                feature_paper,
    .default_line_width = 0.3 * hpgl_units_per_inch / 25.4,  // a 0.3 mm pen
    .units_per_inch = hpgl_units_per_inch,
    .page_size = hpgl_page_size,
    .create = [](std::FILE *out, std::FILE *, const vx_plotter_params *) -> void * {
      HpglJob *job = new HpglJob;
      job->out = out;
      return job;
    },
    .begin_page =
        [](void *dev, const PageSetup &) {
          HpglJob &job = *static_cast<HpglJob *>(dev);
          hpgl_job_begin(job, job.pages == 0 ? "BP;" : "PG;");
        },
    .end_page = [](void *dev) { hpgl_job_end(*static_cast<HpglJob *>(dev), "\n"); },
    .paint_path = hpgl_job_paint,
    .draw_text = hpgl_job_text,
    .flush = hpgl_job_flush,
    .finish = [](void *dev) -> int { return hpgl_job_finish(*static_cast<HpglJob *>(dev), ""); },
    .destroy = hpgl_job_destroy,
    .failed = hpgl_job_failed,
};
VX_CHECK_DRIVER(driver_hpgl);

}  // namespace vx
