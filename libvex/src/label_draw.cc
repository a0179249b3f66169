// The core's label entry point (label.h): the job becomes a LabelRequest;
// native runs go to the driver's draw_text, stroked glyphs through the
// core's painter (render_paint), which cuts dashes and clips like any path.
#include "label.h"
#include "render.h"
#include "text/text.h"

namespace vx {

namespace {

struct Target {
  vx_plotter *plotter;
  const DriverOps *ops;
  void *dev;
};

void paint_glyphs(void *ctx, const Path &path, const PaintStyle &style) {
  render_paint(static_cast<Target *>(ctx)->plotter, path, style);
}

void show_run(void *ctx, const TextRun &run) {
  const Target &t = *static_cast<Target *>(ctx);
  if (t.ops && t.ops->draw_text) t.ops->draw_text(t.dev, run);
}

// A font the device cannot load is reported once per plotter; its text is
// then stroked, so that no text is lost.
bool lacks_font(void *ctx, const char *font) {
  const Target &t = *static_cast<Target *>(ctx);
  if (t.ops == nullptr || t.ops->has_font == nullptr || t.ops->has_font(t.dev, font)) return false;
  warn_missing_font(t.plotter, font);
  return true;
}

}  // namespace

int draw_label(const LabelJob &job) {
  LabelRequest rq;
  rq.font = job.font;
  rq.features = job.features;
  rq.size = job.size;
  rq.angle = job.angle;
  rq.origin = job.origin;
  rq.h = job.h_justify;
  rq.v = job.v_justify;
  rq.user_to_device = job.to_device;
  rq.style.pen = job.color;
  rq.encoding = job.encoding;
  Target target{job.plotter, job.ops, job.dev};
  LabelSink sink{&target, paint_glyphs, show_run, lacks_font};
  int missing = 0;
  draw_label(rq, job.text, sink, &missing);
  return missing;
}

}  // namespace vx
