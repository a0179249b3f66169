// Helpers shared by the entry points (api_*.cc): the checks every call
// makes, and the writing of one metafile command per call.
#ifndef VEX_API_INTERNAL_H
#define VEX_API_INTERNAL_H

#include <cmath>
#include <cstring>
#include <tuple>

#include "drivers/meta.h"
#include "font_in_effect.h"
#include "messages.h"
#include "plotter.h"
#include "printable.h"
#include "render.h"
#include "vex.h"

namespace vx {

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
  if (p->ops != nullptr)
    render_end_path(p);
  else
    meta_path(p, MetaPath::ends);
}

// The entry wrapper: what every entry point of the C interface does around
// its own work. `body` runs once the plotter is there with a page open and
// has not failed (see enter); its result is the call's, or -1 once the
// output has failed; an exception from it ends at this boundary as the
// call's failure (call_failed). `api_call` is for a plotter with any page
// state (the body checks what it needs).
template <class Body>
[[gnu::always_inline]] inline auto api(vx_plotter *p, const char *name, Body &&body) noexcept
    -> decltype(body()) {
  using T = decltype(body());
  try {
    if (!enter(p, name)) return T(-1);
    return call_result(p, body());
  } catch (...) {
    return T(call_failed(p));
  }
}
template <class Body>
inline auto api_call(vx_plotter *p, Body &&body) noexcept -> decltype(body()) {
  using T = decltype(body());
  try {
    return body();
  } catch (...) {
    return T(call_failed(p));
  }
}

// The metafile sink: a plotter of the "meta" format records each call, as
// it was made, in one command; any other plotter has no sink and records
// nothing. A record says what the command is and how its arguments are
// encoded; `record` hands it to the sink, if there is one.
template <class... A>
struct Reals {  // R arguments; the call's numbers must all be finite
  char cmd;
  std::tuple<A...> args;
  bool valid(vx_plotter *p) const {
    return std::apply([p](auto... a) { return finite_args(p, a...); }, args);
  }
  void write(vx_plotter *p) const {
    std::apply([p, this](auto... a) { put_reals(p, cmd, a...); }, args);
  }
};
template <class... A>
struct Ints {  // I or P arguments
  char cmd;
  std::tuple<A...> args;
  bool valid(vx_plotter *) const { return true; }
  void write(vx_plotter *p) const {
    std::apply([p, this](auto... a) { put_ints(p, cmd, a...); }, args);
  }
};
struct Text {  // one S argument
  char cmd;
  const char *text;
  bool valid(vx_plotter *) const { return true; }
  void write(vx_plotter *p) const { put_string(p, cmd, text ? text : ""); }
};
struct ColorRecord {  // a colour, as three integers
  char cmd;
  Color16 c;
  bool valid(vx_plotter *) const { return true; }
  void write(vx_plotter *p) const { put_color(p, cmd, c); }
};
template <class... A>
Reals<A...> reals(char cmd, A... a) {
  return {cmd, {a...}};
}
template <class... A>
Ints<A...> ints(char cmd, A... a) {
  return {cmd, {a...}};
}

template <class Record>
[[gnu::always_inline]] inline void record(vx_plotter *p, const Record &r) {
  if (p->meta) r.write(p);
}

// A drawing call: the wrapper, the record's checks (finite coordinates),
// the record, then the work of the core (which a metafile leaves out).
template <class Record, class Body>
[[gnu::always_inline]] inline int draw(vx_plotter *p, const char *name, const Record &r,
                                       Body &&body) noexcept {
  return api(p, name, [&] {
    if (!r.valid(p)) return -1;
    record(p, r);
    return body();
  });
}

}  // namespace vx

#endif
