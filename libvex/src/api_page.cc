// Entry points for parameters, plotters and pages.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <strings.h>

#include "api_internal.h"
#include "color.h"
#include "drivers/registry.h"
#include "params.h"
#include "render.h"
#include "text/text.h"

// Programs of the suite define their fixed name; the library uses it when
// present so that its messages read like the program's own.
extern const char *progname __attribute__((weak, visibility("default")));

namespace vx {

const char *report_name() {
  if (&progname != nullptr && progname != nullptr) return progname;
  return "libvex";
}

// Identical messages printed before the rest are only counted.
constexpr long long repeat_limit = 10;

void report(const vx_plotter *p, const char *fmt, ...) {
  if (p == nullptr || p->err == nullptr) return;
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  auto &kinds = p->messages;
  MessageKind *kind = nullptr;
  for (MessageKind &k : kinds)
    if (k.format == fmt && k.text == buf) kind = &k;
  if (kind == nullptr) kind = &kinds.emplace_back(MessageKind{fmt, 0, buf});
  if (++kind->count <= repeat_limit) std::fputs(buf, p->err);
}

// One line for each kind of message that was left out.
static void report_suppressed(vx_plotter *p) {
  if (p->err == nullptr) return;
  for (const MessageKind &k : p->messages) {
    if (k.count <= repeat_limit) continue;
    // Quoted without the program name and the line end.
    std::string text = k.text;
    if (std::size_t colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::fprintf(p->err, "%s: %lld more messages like `%s' were suppressed\n", report_name(),
                 k.count - repeat_limit, text.c_str());
  }
  p->messages.clear();
}

bool refuse_call(vx_plotter *p, const char *call) {
  if (p == nullptr || p->failed) return false;
  report(p, "%s: error: %s was called with no page open\n", report_name(), call);
  return false;
}

bool output_failed(vx_plotter *p) {
  if (p->failed) return true;
  if (p->meta) p->failed = p->meta->failed;
  else if (p->ops->failed != nullptr && p->dev != nullptr) p->failed = p->ops->failed(p->dev);
  return p->failed;
}

bool stream_failed(vx_plotter *p) {
  // The stream's own error indicator catches a write that failed where a
  // writer did not look (a stream whose writes report success and fail).
  // Asked where output is pushed out (flush, close, erase, deletion), not
  // at every call: it takes the stream's lock.
  if (!p->failed && p->out != nullptr && std::ferror(p->out)) p->failed = true;
  return output_failed(p);
}

int call_failed(vx_plotter *p) noexcept {
  const char *what = "out of memory";
  try {
    throw;
  } catch (const std::bad_alloc &) {
  } catch (const std::length_error &) {
  } catch (...) {
    what = "an internal error";
  }
  if (p != nullptr) {
    if (!p->failed) {
      report(p, "%s: error: %s: %s\n", report_name(), what,
             what[0] == 'o' ? std::strerror(ENOMEM) : "the call is abandoned");
    }
    p->failed = true;
  }
  return -1;
}

void put_string(vx_plotter *p, char cmd, const char *s) {
  meta_begin(*p->meta, cmd);
  meta_string(*p->meta, s);
}

void put_color(vx_plotter *p, char cmd, Color16 c) { put_ints(p, cmd, c.r, c.g, c.b); }

// A fresh state for a new page: defaults, with the background of BG_COLOR.
static void reset_state(vx_plotter *p) {
  p->st = DrawState{};
  p->saved.clear();
  transformation_changed(p);
  color_parse(param_get(&p->params, "BG_COLOR"), &p->st.bg);
  p->path.clear();
  p->run_points = 0;
  p->compound = false;
  p->held.clear();
  p->line_state = vx_plotter::LineState::counting;
  p->simplifier_open = false;
  p->dash_first = false;
}

static bool create_device(vx_plotter *p) {
  p->dev = p->ops->create(p->out, p->err, &p->params);
  return p->dev != nullptr;
}

// Every format but the screen writes bytes to the output stream.
static bool writes_bytes(const FormatEntry *f) { return f->kind != kind_screen; }

// Throws std::bad_alloc when memory runs out, with nothing left behind.
vx_plotter *new_plotter(const FormatEntry *f, std::FILE *out, std::FILE *err,
                        const vx_plotter_params *params) {
  std::unique_ptr<vx_plotter> holder(new vx_plotter);
  vx_plotter *p = holder.get();
  p->format = f;
  p->out = out;
  p->err = err;
  if (params != nullptr) p->params = *params;
  params_validate(&p->params, err);
  p->emulate_color = param_yes(&p->params, "EMULATE_COLOR");
  p->max_line_length = std::atoi(param_get(&p->params, "MAX_LINE_LENGTH"));
  for (const auto &[name, value] : p->params.values)
    if (name == "MAX_LINE_LENGTH") p->max_line_length_set = true;
  parse_text_encoding(param_get(&p->params, "TEXT_ENCODING"), &p->text_encoding);
  if (!param_no(&p->params, "SIMPLIFY")) p->simplify_tolerance = f->simplify_tolerance;
  p->simplify_grid = f->simplify_grid;
  if (f->ops == nullptr) {
    // Labels are measured (vx_flabelwidth_r, the advance of the current
    // point) in the default font of the formats a metafile is most often
    // replayed on: the bitmap formats, svg, ps and pdf all use Helvetica.
    p->default_font = "Helvetica";
    p->meta.reset(new MetaWriter);
    p->meta->out = out;
    p->meta->portable = param_yes(&p->params, "META_PORTABLE");
  } else {
    p->ops = f->ops;
    if (p->ops->features & feature_ps_fonts) p->default_font = "Helvetica";
    // A format that connects to something (a display) does so only when a
    // page is opened, so that a plotter can be asked for its fonts and
    // capabilities without one.
    if (!f->connects_on_open && !create_device(p)) return nullptr;
  }
  try {
    reset_state(p);
  } catch (...) {
    if (p->dev != nullptr) p->ops->destroy(p->dev);
    throw;
  }
  return holder.release();
}

}  // namespace vx

using namespace vx;

extern "C" {

PlotterParams *vx_newplparams(void) { return new (std::nothrow) vx_plotter_params; }

int vx_setplparam(PlotterParams *params, const char *name, const char *value) try {
  if (params == nullptr || name == nullptr) return -1;
  auto &vals = params->values;
  for (auto it = vals.begin(); it != vals.end(); ++it) {
    if (it->first == name) {
      if (value == nullptr) vals.erase(it);
      else it->second = value;
      return 0;
    }
  }
  if (value != nullptr) vals.emplace_back(name, value);
  return 0;
} catch (...) {
  return -1;  // out of memory: the parameter keeps its old value
}

int vx_deleteplparams(PlotterParams *params) {
  delete params;
  return 0;
}

Plotter *vx_newpl_r(const char *format, FILE *, FILE *out, FILE *err,
                    const PlotterParams *params) try {
  // A format that cannot be served, or an output stream that is missing, is
  // refused without a message: each program reports the failure in its own
  // words.
  const FormatEntry *f = find_format(format);
  if (f == nullptr || (out == nullptr && writes_bytes(f))) return nullptr;
  return new_plotter(f, out, err, params);
} catch (...) {
  if (err != nullptr) std::fprintf(err, "%s: error: out of memory: %s\n", report_name(),
                                   std::strerror(ENOMEM));
  return nullptr;
}

// The plotter is released whatever happens; the result says whether all of
// its output was written.
int vx_deletepl_r(Plotter *p) {
  if (p == nullptr) return -1;
  int result = 0;
  try {
    if (p->page_open && vx_closepl_r(p) < 0) result = -1;
    report_suppressed(p);
    if (p->meta) {
      if (!p->failed) meta_flush(*p->meta, true);
    } else if (p->ops != nullptr && p->dev != nullptr && p->ops->finish != nullptr &&
               !p->failed && p->ops->finish(p->dev) < 0) {
      result = -1;
    }
    if (stream_failed(p)) result = -1;
  } catch (...) {
    result = call_failed(p);
  }
  if (p->ops != nullptr && p->dev != nullptr) p->ops->destroy(p->dev);
  delete p;
  return result;
}

int vx_openpl_r(Plotter *p) try {
  if (p == nullptr || p->failed) return -1;
  if (p->page_open) {
    report(p, "%s: error: vx_openpl_r was called while a page is open\n", report_name());
    return -1;
  }
  if (p->ops != nullptr && p->dev == nullptr && !create_device(p)) return -1;
  reset_state(p);
  p->page_open = true;
  p->in_figure = false;
  p->pages++;
  if (p->meta) {
    meta_header(*p->meta);
    put_ints(p, 'o');
    meta_path(p, MetaPath::ends);
  } else {
    render_begin_page(p);
  }
  return call_result(p, 0);
} catch (...) {
  return call_failed(p);
}

int vx_closepl_r(Plotter *p) try {
  if (p == nullptr) return -1;
  if (!p->page_open) {
    if (!p->failed)
      report(p, "%s: error: vx_closepl_r was called with no page open\n", report_name());
    return -1;
  }
  p->page_open = false;
  p->in_figure = false;  // a figure left open ends with its page
  if (p->failed) return -1;
  if (p->meta) {
    put_ints(p, 'x');
    meta_flush(*p->meta, true);
  } else {
    render_end_page(p);
  }
  return stream_failed(p) ? -1 : 0;
} catch (...) {
  return call_failed(p);
}

int vx_erase_r(Plotter *p) try {
  if (!enter(p, "vx_erase_r")) return -1;
  if (p->meta) put_ints(p, 'e');
  else render_erase(p);
  meta_path(p, MetaPath::ends);
  return stream_failed(p) ? -1 : 0;
} catch (...) {
  return call_failed(p);
}

int vx_flushpl_r(Plotter *p) try {
  if (!enter(p, "vx_flushpl_r")) return -1;
  if (p->meta) {
    // Direct drawing ends an open path here, so the replay must too.
    MetaWriter &w = *p->meta;
    if (w.path_open) {
      w.end_pending = true;
      w.pending_compound = w.compound;
    }
    meta_path(p, MetaPath::ends);
    meta_flush(*p->meta, true);
  } else {
    render_flush(p);
  }
  return stream_failed(p) ? -1 : 0;
} catch (...) {
  return call_failed(p);
}

int vx_bgcolor_r(Plotter *p, int red, int green, int blue) try {
  if (!enter(p, "vx_bgcolor_r")) return -1;
  Color16 c = color_from_ints(red, green, blue);
  if (p->meta) put_color(p, '~', c);
  p->st.bg = c;
  return call_result(p, 0);
} catch (...) {
  return call_failed(p);
}

int vx_bgcolorname_r(Plotter *p, const char *name) try {
  if (!enter(p, "vx_bgcolorname_r")) return -1;
  Color16 c{0xFFFF, 0xFFFF, 0xFFFF};
  if (!color_parse(name, &c))
    report(p, "%s: the unknown colour name `%s' is disregarded\n", report_name(),
           printable(name).c_str());
  if (p->meta) put_color(p, '~', c);
  p->st.bg = c;
  return call_result(p, 0);
} catch (...) {
  return call_failed(p);
}

int vx_havecap_r(Plotter *p, const char *name) {
  if (p == nullptr || name == nullptr) return -1;
  static const struct {
    const char *name;
    unsigned bit;
  } caps[] = {
      {"SETTABLE_BACKGROUND", feature_settable_bg}, {"WIDE_LINES", feature_wide_lines},
      {"HERSHEY_FONTS", feature_hershey_fonts},     {"STICK_FONTS", feature_stick_fonts},
      {"EXTRA_STICK_FONTS", feature_extra_stick_fonts}, {"PCL_FONTS", feature_pcl_fonts},
      {"PS_FONTS", feature_ps_fonts},                 {"FIGURES", feature_figures},
      {"EVENTS", feature_events},
  };
  unsigned features = format_features(p->format);
  for (const auto &c : caps)
    if (strcasecmp(c.name, name) == 0) return (features & c.bit) ? 1 : 0;
  return -1;
}

int vx_fpagebox_r(Plotter *p, double *x0, double *y0, double *x1, double *y1,
                  double *unit) try {
  if (p == nullptr || p->failed || !p->page_open) return -1;
  // The page's corners and the inches of a device unit. A metafile's page
  // is the square of its paper's shorter side, in the unit square.
  double w = 1, h = 1, inches_per_unit;
  Affine to_device = p->st.user_to_ndc;
  if (p->meta) {
    PaperSize paper = page_size_of(&p->params);
    inches_per_unit = std::min(paper.width, paper.height);
  } else {
    w = p->page.width;
    h = p->page.height;
    to_device = user_to_device(p);
    double per_inch = p->ops->units_per_inch;
    if (!(per_inch > 0)) per_inch = resolution_of(&p->params) > 0 ? resolution_of(&p->params) : 96;
    inches_per_unit = 1 / per_inch;
  }
  Affine to_user;
  if (!affine_invert(to_device, &to_user)) return -1;
  const Point corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
  Point lo = to_user.apply(corners[0]), hi = lo;
  for (const Point &c : corners) {
    Point u = to_user.apply(c);
    lo = {std::min(lo.x, u.x), std::min(lo.y, u.y)};
    hi = {std::max(hi.x, u.x), std::max(hi.y, u.y)};
  }
  if (x0) *x0 = lo.x;
  if (y0) *y0 = lo.y;
  if (x1) *x1 = hi.x;
  if (y1) *y1 = hi.y;
  if (unit) *unit = affine_scale(to_device) * inches_per_unit * 72.0;
  return 0;
} catch (...) {
  return call_failed(p);
}

const vx_font_info *_vx_get_hershey_font_info(Plotter *) { return hershey_font_table(); }
const vx_font_info *_vx_get_stick_font_info(Plotter *) { return stick_font_table(); }
const vx_font_info *_vx_get_pcl_font_info(Plotter *) { return pcl_font_table(); }
const vx_font_info *_vx_get_ps_font_info(Plotter *) { return ps_font_table(); }

}  // extern "C"
