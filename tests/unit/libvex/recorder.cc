/*
 * Implements an output format whose driver callbacks append the pages, paths, styles, text runs
 * and erases they receive to one global record and draw nothing. Starting a recorder clears that
 * record, writes the wanted features and simplification limits into the shared ops and entry
 * tables, and builds a plotter on them. Since the record and both tables are shared, a second
 * recorder wipes the results of the first and changes the tables it was built from.
 */
#include "recorder.h"

Recorded recorded;

namespace {

void page_size(const vx_plotter_params *, double *w, double *h) {
  *w = 1000;
  *h = 800;
}
// The driver state is the global record itself, so destroy frees nothing and results stay readable
// after the plotter is deleted.
void *create(FILE *, FILE *, const vx_plotter_params *) { return &recorded; }
void begin_page(void *, const vx::PageSetup &page) { recorded.pages.push_back(page); }
void end_page(void *) { recorded.ended++; }
void erase(void *, vx::Color16 bg) { recorded.erases.push_back(bg); }
void paint_path(void *, const vx::Path &path, const vx::PaintStyle &style) {
  recorded.paths.push_back(path);
  recorded.styles.push_back(style);
}
void draw_text(void *, const vx::TextRun &run) { recorded.texts.push_back(run); }
int finish(void *) { return 0; }
void destroy(void *) {}

vx::DriverOps ops{.features = 0,
                  .default_line_width = 2.5,
                  .page_size = page_size,
                  .create = create,
                  .begin_page = begin_page,
                  .end_page = end_page,
                  .erase = erase,
                  .paint_path = paint_path,
                  .draw_text = draw_text,
                  .finish = finish,
                  .destroy = destroy};
vx::FormatEntry entry{"recorder",        &ops,           vx::kind_vector, false,
                      vx::help_unlisted, vx::fonts_none, nullptr};

}  // namespace

Plotter *new_recorder(unsigned features, const PlotterParams *params, FILE *err) {
  return new_simplifying_recorder(features, 0, 0, params, err);
}

Plotter *new_simplifying_recorder(unsigned features, double tolerance, double grid,
                                  const PlotterParams *params, FILE *err) {
  recorded = Recorded{};
  ops.features = features;
  entry.simplify_tolerance = tolerance;
  entry.simplify_grid = grid;
  return vx::new_plotter(&entry, nullptr, err, params);
}

int count_ops(const vx::Path &path, vx::Seg kind) {
  int n = 0;
  for (vx::Seg s : path.ops) n += (s == kind);
  return n;
}
