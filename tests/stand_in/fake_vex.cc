// The recording stand-in's state and the calls that answer something or
// take arguments other than numbers and strings. Every other function of
// vex.h is generated from the header (gen_recording_calls.py), which also
// fails the build when a function is neither generated nor defined here.
#include "fake_vex.h"

#include <cstdio>
#include <cstring>

FakeVex fake;
std::string vex_calls;

// The library's types are opaque to callers. They get a body here only so that an object exists
// whose address can be handed out.
struct vx_plotter {
  int unused;
};
struct vx_plotter_params {
  int unused;
};

namespace {

// Every successful vx_newpl_r returns this one object, so plotters cannot be told apart in the
// record.
vx_plotter the_plotter;
vx_plotter_params the_params;
// Lives outside FakeVex, so fake_reset has to restore it separately, or a size set in one test
// would change label widths in the next.
double current_font_size = 100.0;

void append_number(std::string *out, const char *format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  *out += buf;
}

}  // namespace

void fake_reset() {
  fake = FakeVex();
  vex_calls.clear();
  current_font_size = 100.0;
}

std::vector<Call> calls_named(const std::string &name) {
  std::vector<Call> out;
  for (const Call &c : fake.calls)
    if (c.name == name) out.push_back(c);
  return out;
}

// An empty string argument leaves no trace here, whereas vex_calls shows it as a pair of quotes.
std::string call_log() {
  std::string out;
  for (const Call &c : fake.calls) {
    out += c.name;
    for (double v : c.a) append_number(&out, " %.6g", v);
    if (!c.s.empty()) out += " \"" + c.s + "\"";
    out += "\n";
  }
  return out;
}

namespace {

// The two string arguments differ for a null pointer: text is null and adds nothing to vex_calls,
// while s holds "(null)" for the Call. The text line must be written before a is moved from.
void record(const char *name, std::vector<double> a, const char *text, std::string s) {
  vex_calls += name;
  for (double v : a) append_number(&vex_calls, " %g", v);
  if (text) {
    vex_calls += " \"";
    vex_calls += text;
    vex_calls += "\"";
  }
  vex_calls += "\n";
  fake.calls.push_back({name, std::move(a), std::move(s)});
}

}  // namespace

int fake_record(const char *name, std::vector<double> a) {
  record(name, std::move(a), nullptr, "");
  return 0;
}

int fake_record_text(const char *name, std::vector<double> a, const char *text) {
  record(name, std::move(a), text, text ? text : "(null)");
  return 0;
}

extern "C" {

PlotterParams *vx_newplparams(void) { return &the_params; }
int vx_setplparam(PlotterParams *, const char *name, const char *value) {
  std::string both = std::string(name) + "=" + (value ? value : "(null)");
  return fake_record_text("setplparam", {}, both.c_str());
}
int vx_deleteplparams(PlotterParams *) { return fake_record("deleteplparams"); }

// The call is recorded before the format is tested, so a refused creation shows up too. The format
// `nonesuch` is how a test asks for that failure.
Plotter *vx_newpl_r(const char *format, FILE *, FILE *, FILE *, const PlotterParams *) {
  fake_record_text("newpl", {}, format);
  return std::strcmp(format, "nonesuch") == 0 ? nullptr : &the_plotter;
}
int vx_deletepl_r(Plotter *) { return fake_record("deletepl"); }
int vx_openpl_r(Plotter *) {
  fake_record("openpl");
  return fake.open_result;
}
int vx_closepl_r(Plotter *) {
  fake_record("closepl");
  return fake.close_result;
}

// Queries are not recorded, so they do not appear in the logs that tests compare.
int vx_havecap_r(Plotter *, const char *name) {
  if (std::strcmp(name, "WIDE_LINES") == 0) return fake.wide_lines;
  if (std::strcmp(name, "SETTABLE_BACKGROUND") == 0) return fake.settable_background;
  return 0;
}

// The stand-in draws no figures (it has no FIGURES capability): their
// descriptions are accepted and dropped.
int vx_beginfigure_r(Plotter *, const vx_figure *) { return 0; }
int vx_figureseries_r(Plotter *, const vx_figure_series *) { return 0; }
// Nor has it events (no EVENTS capability): a window of its own is never shown.
int vx_waitevent_r(Plotter *, vx_event *, double) { return -1; }
int vx_detach_r(Plotter *) { return -1; }
// A few formats of each kind, as the real table has them.
const vx_format_info *_vx_get_format_info(void) {
  static const vx_format_info formats[] = {
      {"png", "bitmap", 0, 1, 1, 1, nullptr},    {"X", "screen", 1, 1, 1, 1, nullptr},
      {"ps", "vector", 0, 2, 1, 1, nullptr},     {"svg", "vector", 0, 2, 1, 1, nullptr},
      {"meta", "metafile", 0, 0, 0, 1, nullptr}, {nullptr, nullptr, 0, 0, 0, 0, nullptr}};
  return formats;
}

int vx_fpagebox_r(Plotter *, double *x0, double *y0, double *x1, double *y1, double *unit) {
  if (x0) *x0 = fake.page_box[0];
  if (y0) *y0 = fake.page_box[1];
  if (x1) *x1 = fake.page_box[2];
  if (y1) *y1 = fake.page_box[3];
  if (unit) *unit = fake.page_unit;
  return 0;
}

double vx_fontname_r(Plotter *, const char *name) {
  fake_record_text("fontname", {}, name);
  return current_font_size;
}
double vx_ffontsize_r(Plotter *, double size) {
  fake_record("ffontsize", {size});
  current_font_size = size * fake.font_size_scale;
  return current_font_size;
}
double vx_flabelwidth_r(Plotter *, const char *text) {
  return std::strlen(text) * current_font_size * fake.char_width;
}
double vx_ftextwidth_r(Plotter *, const char *, double size, const char *text) {
  double granted = size > 0 ? size * fake.font_size_scale : current_font_size;
  return text ? std::strlen(text) * granted * fake.char_width : 0.0;
}
int vx_labelwidth_r(Plotter *p, const char *text) {
  return static_cast<int>(vx_flabelwidth_r(p, text));
}

// The dash array is written out after its length; a null array is named.
int vx_flinedash_r(Plotter *, int n, const double *dashes, double offset) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %d", dashes ? "flinedash" : "flinedash(no array)", n);
  vex_calls += buf;
  // The braces make a vector of one element holding n, where parentheses would make n zeros.
  std::vector<double> a{static_cast<double>(n)};
  for (int i = 0; dashes && i < n; ++i) {
    append_number(&vex_calls, " %g", dashes[i]);
    a.push_back(dashes[i]);
  }
  append_number(&vex_calls, " %g", offset);
  vex_calls += "\n";
  a.push_back(offset);
  fake.calls.push_back({"flinedash", std::move(a), ""});
  return 0;
}
// A run of points is recorded as the vx_fcont_r calls it stands for.
int vx_fcontv_r(Plotter *p, int n, const double *xy) {
  for (int i = 0; i < n; ++i) vx_fcont_r(p, xy[2 * i], xy[2 * i + 1]);
  return 0;
}
int vx_linedash_r(Plotter *p, int n, const int *dashes, int offset) {
  // A null array must be passed on as null and not as an empty vector's pointer, so that it is
  // logged as having no array.
  std::vector<double> d(dashes ? n : 0);
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = dashes[i];
  return vx_flinedash_r(p, n, dashes ? d.data() : nullptr, offset);
}

}  // extern "C"
