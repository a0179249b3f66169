// A recording stand-in for the libvex calls that graph's plotter makes.
#include "fake_vex.h"

#include <cstdio>
#include <cstring>

#include "vex.h"

// The single state shared by tests and the vx_ functions below. Those functions ignore their
// Plotter argument, so the calls of several plotters end up in one log, in the order made.
FakeVex fake;

// Completes the type so that an object exists whose address can serve as a non-null plotter; its
// member is never read.
struct vx_plotter {
  int unused;
};
struct vx_plotter_params {
  int unused;
};

static vx_plotter the_plotter;
static vx_plotter_params the_params;
// The size in effect, after scaling. It lives outside FakeVex, so fake_reset has to restore it
// separately, or one test's font size would change the label widths of the next.
static double current_font_size = 100.0;

void fake_reset()
{
  // Assigning a fresh object empties the log and puts every canned answer back to its default.
  fake = FakeVex();
  current_font_size = 100.0;
}

std::vector<Call> calls_named(const std::string &name)
{
  std::vector<Call> out;
  for (const Call &c : fake.calls)
    if (c.name == name)
      out.push_back(c);
  return out;
}

std::string call_log()
{
  std::string out;
  for (const Call &c : fake.calls) {
    out += c.name;
    for (double v : c.a) {
      char buf[64];
      // Six significant digits hide rounding noise: 0.1 + 0.2 is logged as 0.3, but 1234567
      // becomes 1.23457e+06. Tests that need full precision must read Call::a.
      snprintf(buf, sizeof buf, " %.6g", v);
      out += buf;
    }
    if (!c.s.empty())
      out += " \"" + c.s + "\"";
    out += "\n";
  }
  return out;
}

static int record(const char *name, std::vector<double> a = {},
                  const char *s = nullptr)
{
  // A null string is stored as an empty one, which call_log leaves out. Callers that must show a
  // null pointer go through record_string.
  fake.calls.push_back({name, std::move(a), s ? s : ""});
  return 0;
}

static int record_string(const char *name, const char *s)
{
  return record(name, {}, s ? s : "(null)");
}

extern "C" {

PlotterParams *vx_newplparams(void) { return &the_params; }
int vx_setplparam(PlotterParams *, const char *name, const char *value)
{
  std::string both = std::string(name) + "=" + (value ? value : "(null)");
  return record("setplparam", {}, both.c_str());
}
int vx_deleteplparams(PlotterParams *) { return record("deleteplparams"); }

Plotter *vx_newpl_r(const char *format, FILE *, FILE *, FILE *,
                    const PlotterParams *)
{
  // Recorded before the outcome is decided, so a refused format such as "nonesuch" still appears
  // in the log.
  record_string("newpl", format);
  return strcmp(format, "nonesuch") == 0 ? nullptr : &the_plotter;
}
int vx_deletepl_r(Plotter *) { record("deletepl"); return 0; }
int vx_openpl_r(Plotter *) { record("openpl"); return fake.open_result; }
int vx_closepl_r(Plotter *) { record("closepl"); return fake.close_result; }
int vx_erase_r(Plotter *) { return record("erase"); }
int vx_flushpl_r(Plotter *) { return record("flushpl"); }
int vx_havecap_r(Plotter *, const char *name)
{
  if (strcmp(name, "WIDE_LINES") == 0)
    return fake.wide_lines;
  if (strcmp(name, "SETTABLE_BACKGROUND") == 0)
    return fake.settable_background;
  // Capability queries leave no entry in the log, and names other than the two above are answered
  // with 0.
  return 0;
}
int vx_fspace_r(Plotter *, double x0, double y0, double x1, double y1)
{
  return record("fspace", {x0, y0, x1, y1});
}
int vx_fconcat_r(Plotter *, double m0, double m1, double m2, double m3,
                 double m4, double m5)
{
  return record("fconcat", {m0, m1, m2, m3, m4, m5});
}
int vx_savestate_r(Plotter *) { return record("savestate"); }
int vx_restorestate_r(Plotter *) { return record("restorestate"); }
int vx_fmove_r(Plotter *, double x, double y) { return record("fmove", {x, y}); }
int vx_fcont_r(Plotter *, double x, double y) { return record("fcont", {x, y}); }
int vx_fline_r(Plotter *, double x0, double y0, double x1, double y1)
{
  return record("fline", {x0, y0, x1, y1});
}
int vx_fbox_r(Plotter *, double x0, double y0, double x1, double y1)
{
  return record("fbox", {x0, y0, x1, y1});
}
int vx_fmarker_r(Plotter *, double x, double y, int type, double size)
{
  return record("fmarker", {x, y, static_cast<double>(type), size});
}
int vx_endpath_r(Plotter *) { return record("endpath"); }
int vx_linemod_r(Plotter *, const char *mode)
{
  return record_string("linemod", mode);
}
int vx_flinewidth_r(Plotter *, double width)
{
  return record("flinewidth", {width});
}
int vx_pencolorname_r(Plotter *, const char *name)
{
  return record_string("pencolorname", name);
}
int vx_colorname_r(Plotter *, const char *name)
{
  return record_string("colorname", name);
}
int vx_filltype_r(Plotter *, int level)
{
  return record("filltype", {static_cast<double>(level)});
}
double vx_fontname_r(Plotter *, const char *name)
{
  record_string("fontname", name);
  // Choosing a font leaves the size as it was.
  return current_font_size;
}
double vx_ffontsize_r(Plotter *, double size)
{
  record("ffontsize", {size});
  // With size 20 and font_size_scale 0.5 the result is 10, and later label widths use that 10. The
  // log keeps the requested 20.
  current_font_size = size * fake.font_size_scale;
  return current_font_size;
}
int vx_textangle_r(Plotter *, int angle)
{
  return record("textangle", {static_cast<double>(angle)});
}
int vx_alabel_r(Plotter *, int h, int v, const char *text)
{
  return record("alabel", {static_cast<double>(h), static_cast<double>(v)},
                text);
}
double vx_flabelwidth_r(Plotter *, const char *text)
{
  // Width grows with the byte count: "abc" at size 100 and char_width 0.5 gives 150. Measuring a
  // label is not logged.
  return strlen(text) * current_font_size * fake.char_width;
}

} // extern "C"
