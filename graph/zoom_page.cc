#include "zoom_page.h"

#include <unistd.h>

#include <utility>

#include "plotter.h"
#include "vex.h"

void ZoomPage::own(std::unique_ptr<Figure> figure, bool blank_canvas) {
  graphs_.push_back({figure.get(), blank_canvas});
  owned_.push_back(std::move(figure));
}

void ZoomPage::borrow(Figure *figure, bool blank_canvas) {
  graphs_.push_back({figure, blank_canvas});
}

bool ZoomPage::take(const vx_event &ev) {
  if (ev.type != VX_EVENT_VIEW || ev.figure < 0 ||
      static_cast<std::size_t>(ev.figure) >= graphs_.size())
    return false;
  Figure *figure = graphs_[static_cast<std::size_t>(ev.figure)].figure;
  if (ev.full) {
    figure->zoom(nullptr);
    return true;
  }
  // The event's axes are the horizontal and the vertical; a view's are
  // those of the data, which transposition puts the other way round.
  View v;
  v.x_min = ev.x_min;
  v.x_max = ev.x_max;
  v.y_min = ev.y_min;
  v.y_max = ev.y_max;
  if (figure->settings().transpose_axes) {
    std::swap(v.x_min, v.y_min);
    std::swap(v.x_max, v.y_max);
  }
  figure->zoom(&v);
  return true;
}

void ZoomPage::redraw(Multigrapher *mg) {
  vx_erase_r(mg->plotter);
  mg->hold_flushes = true;
  for (const Graph &g : graphs_) {
    View view = g.figure->autoscaled_view();
    view.blank_canvas = g.blank_canvas;
    g.figure->draw(mg, view);
  }
  mg->hold_flushes = false;
  vx_flushpl_r(mg->plotter);
}

void ZoomPage::view(Multigrapher *mg) {
  if (graphs_.empty() || vx_flushpl_r(mg->plotter) < 0 || vx_detach_r(mg->plotter) != 0) return;
  // The viewer: its output and messages go nowhere, and it ends with the
  // window, leaving the program's exit handlers to the program.
  vx_event ev;
  while (vx_waitevent_r(mg->plotter, &ev, -1) > 0 && ev.type != VX_EVENT_CLOSE)
    if (take(ev)) redraw(mg);
  delete_multigrapher(mg);
  _exit(0);
}
