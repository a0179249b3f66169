// Entry points for a window's events: the user's gestures read against the
// page's figures, and the window handed to a process of its own. Formats
// without events answer -1.
#include <cmath>

#include "api_internal.h"

using namespace vx;

namespace {

bool has_events(const vx_plotter *p) {
  return p->ops != nullptr && (p->ops->features & feature_events) != 0;
}

}  // namespace

extern "C" {

int vx_waitevent_r(Plotter *p, vx_event *event, double timeout) try {
  if (!enter(p, "vx_waitevent_r")) return -1;
  if (event == nullptr || std::isnan(timeout)) {
    report(p, "%s: error: vx_waitevent_r was called with %s\n", report_name(),
           event == nullptr ? "no event to fill" : "a timeout that is not a number");
    return -1;
  }
  if (!has_events(p)) return -1;
  const int got = p->ops->wait_event(p->dev, event, timeout);
  return output_failed(p) ? -1 : got;
} catch (...) {
  return call_failed(p);
}

int vx_detach_r(Plotter *p) try {
  if (!enter(p, "vx_detach_r")) return -1;
  if (!has_events(p)) return -1;
  // The window shows all that is drawn when it changes hands.
  render_flush(p);
  if (output_failed(p)) return -1;
  return p->ops->detach(p->dev);
} catch (...) {
  return call_failed(p);
}

}  // extern "C"
