// Helpers shared by the entry points (api_*.cc): the checks every call
// makes, and the writing of one metafile command per call.
#ifndef VEX_API_INTERNAL_H
#define VEX_API_INTERNAL_H

#include <cmath>
#include <cstring>

#include "plotter.h"
#include "printable.h"
#include "render.h"
#include "vex.h"

namespace vx {

// A message on the plotter's error stream, beginning with the program name.
void report(const vx_plotter *p, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// True when `p` exists, has an open page and has not failed; otherwise
// reports the call by name (a failed plotter was reported when it failed).
// Every drawing and attribute call begins with this.
bool refuse_call(vx_plotter *p, const char *call);
inline bool enter(vx_plotter *p, const char *call) {
  if (p != nullptr && p->page_open && !p->failed) [[likely]]
    return true;
  return refuse_call(p, call);
}

// True when the plotter's output (the metafile writer or the driver) has
// failed: a write was lost, or a page could not be made. Marks the plotter
// failed, so that this call and every later one return a negative value.
bool output_failed(vx_plotter *p);
// output_failed, also asking the output stream's error indicator.
bool stream_failed(vx_plotter *p);

// What an entry point returns: its result, or -1 once the output has failed
// (the call that meets a failure reports it, as does every call after it).
template <class T>
inline T call_result(vx_plotter *p, T result) {
  if (!output_failed(p)) [[likely]]
    return result;
  return T(-1);
}

// An entry point's answer to an exception from its body: no C++ exception
// crosses the C interface. Allocation failure is reported on the error
// stream ("out of memory") and the plotter is marked failed; -1.
int call_failed(vx_plotter *p) noexcept;

// True when every argument is a finite number; a call with NaN or infinity
// is reported (once per plotter) and makes no change.
template <class... A>
bool finite_args(vx_plotter *p, A... a) {
  if ((std::isfinite(static_cast<double>(a)) && ...)) return true;
  if (!p->warned_nonfinite) {
    p->warned_nonfinite = true;
    report(p, "%s: a drawing call with a coordinate that is not a finite number is disregarded\n",
           report_name());
  }
  return false;
}

// One metafile command with real (R) or integer (I, P) arguments.
// In the binary encoding the whole command is reserved at once.
template <class... A>
[[gnu::always_inline]] inline void put_reals(vx_plotter *p, char cmd, A... a) {
  MetaWriter &w = *p->meta;
  if (w.end_pending) [[unlikely]]
    meta_settle(w, cmd);
  if (!w.portable) {
    meta_reserve(w, 1 + 4 * sizeof...(a));
    w.buf[w.len++] = cmd;
    auto put = [&w](double d) {
      float v = static_cast<float>(d);
      std::memcpy(w.buf + w.len, &v, 4);
      w.len += 4;
    };
    (put(static_cast<double>(a)), ...);
    return;
  }
  meta_begin(w, cmd);
  (meta_real(w, static_cast<double>(a)), ...);
  meta_end(w);
}
template <class... A>
void put_ints(vx_plotter *p, char cmd, A... a) {
  MetaWriter &w = *p->meta;
  meta_begin(w, cmd);
  (meta_int(w, static_cast<int>(a)), ...);
  meta_end(w);
}
void put_string(vx_plotter *p, char cmd, const char *s);
void put_color(vx_plotter *p, char cmd, Color16 c);

// What a call does to the path being built, as the metafile writer keeps
// it: every call that ends the path in direct drawing ends it here too.
enum class MetaPath { grows, ends, moves, ends_subpath };
inline void meta_path(vx_plotter *p, MetaPath what) {
  if (!p->meta) return;
  MetaWriter &w = *p->meta;
  switch (what) {
    case MetaPath::grows: w.path_open = true; return;
    case MetaPath::moves:
      if (w.compound) return;
      [[fallthrough]];
    case MetaPath::ends: w.path_open = w.compound = false; return;
    case MetaPath::ends_subpath: w.compound = w.path_open; return;
  }
}

// Ends the path being built before a change that it must not see (an
// attribute or the transformation).
inline void end_path_for_change(vx_plotter *p) {
  if (p->ops != nullptr) render_end_path(p);
  else meta_path(p, MetaPath::ends);
}

// The font size in effect, in user units.
double font_size_in_effect(const vx_plotter *p);
// The font that is used for the state's font name on this plotter.
const char *resolved_font(const vx_plotter *p);

}  // namespace vx

#endif
