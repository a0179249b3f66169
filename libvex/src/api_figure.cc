// Entry points for zoomable figures: the caller's description is checked,
// resolved for the device (map, paint, fonts) and handed to a driver that
// redraws figures; a window that reads gestures is told each figure's frame
// and axes; for every other format the calls only check their arguments,
// and the drawing stands as drawn.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "api_internal.h"
#include "color.h"
#include "drivers/figure.h"
#include "markers.h"
#include "text/metrics.h"
#include "text/text.h"

namespace vx {

namespace {

// Guards the figure callbacks of the driver, except note_figure, which is meant for drivers
// without this feature. The null test must come first, since a plotter may have no driver table.
bool redraws_figures(const vx_plotter *p) {
  return p->ops != nullptr && (p->ops->features & feature_figures) != 0;
}

// Rejects NaN as well as both infinities; an empty list passes.
bool finite_all(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Limits must be finite and strictly increasing, so min equal to max fails. A spacing of 0 is
// accepted, a negative one is not. A log axis must also have its max below 308: 307.5 passes and
// 308 fails, while a linear axis has no such bound.
bool valid_axis(const vx_figure_axis &a) {
  return finite_all({a.min, a.max, a.spacing, a.subsubtick_spacing}) && a.min < a.max &&
         a.spacing >= 0 && a.subsubtick_spacing >= 0 && (!a.log || a.max < 308.0);
}

// Returns null for a usable description, otherwise a phrase that completes the "was called with"
// message of refuse(). The null test has to stay first, as the later ones read through the
// pointer. A negative line width is let through because resolve_frame gives it a meaning.
const char *figure_fault(const vx_figure *f) {
  if (f == nullptr) return "no figure";
  if (!finite_all({f->left, f->bottom, f->right, f->top, f->tick_size, f->subtick_size,
                   f->line_width, f->font_size}) ||
      !(f->left < f->right && f->bottom < f->top))
    return "a plot area that is not a rectangle";
  if (!valid_axis(f->x) || !valid_axis(f->y)) return "axis limits that do not span a range";
  if (f->grid_style < VX_GRID_NONE || f->grid_style > VX_GRID_ORIGIN)
    return "an unknown grid style";
  if (f->clip_mode < 0 || f->clip_mode > 2) return "an unknown clip mode";
  return nullptr;
}

// An empty series may have a null xy. The axes of the error bars matter just when bars are given:
// 1 to 3 are accepted, and without bars the field is not looked at. The points' own values are not
// examined here.
const char *series_fault(const vx_figure_series *s) {
  if (s == nullptr) return "no series";
  if (s->n < 0 || (s->n > 0 && s->xy == nullptr)) return "no points";
  if (s->bars != nullptr && (s->bar_axes < 1 || s->bar_axes > 3)) return "error bars on no axis";
  if (!finite_all({s->bar_serif, s->marker_size})) return "a size that is not a number";
  return nullptr;
}

// Whether a zone is one of the system's tz database: a relative path of
// plain names under TZDIR (or /usr/share/zoneinfo) to a file of the
// database's form.
bool known_zone(const char *name) {
  // A name must have 1 to 255 characters, must not start at the root and must not contain two dots
  // in a row, so that the path built below stays under the database's directory.
  const std::size_t n = std::strlen(name);
  if (n == 0 || n > 255 || name[0] == '/' || std::strstr(name, "..") != nullptr) return false;
  // The cast is required because isalnum is undefined for negative values, which a plain char
  // above 127 can have. A dot is not in the accepted set either.
  for (const char *c = name; *c != '\0'; c++)
    if (!std::isalnum(static_cast<unsigned char>(*c)) && std::strchr("/_+-", *c) == nullptr)
      return false;
  // A TZDIR that is set but empty counts as not set.
  const char *dir = std::getenv("TZDIR");
  const char *root = dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
  const std::string path = std::string(root) + "/" + name;
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char magic[4] = {0, 0, 0, 0};
  // Four bytes must really arrive: a shorter file fails, and so does a directory such as a
  // region's folder, which some systems let fopen open but not read.
  const std::size_t got = std::fread(magic, 1, 4, file);
  std::fclose(file);
  return got == 4 && std::memcmp(magic, "TZif", 4) == 0;
}

// Null is tested first so that the later tests can read the string. The match is by case: "utc" is
// not one of these spellings and has to pass known_zone.
bool utc_name(const char *zone) {
  return zone == nullptr || zone[0] == '\0' || std::strcmp(zone, "UTC") == 0 ||
         std::strcmp(zone, "Z") == 0;
}

// Formats the fault for the caller's report. The result is false in every case, and the entry
// points ignore it and return -1 themselves.
bool refuse(vx_plotter *p, const char *call, const char *fault) {
  report(p, "%s: error: %s was called with %s\n", report_name(), call, fault);
  return false;
}

// The tick labels' font on this device, with the advances of its codes.
void resolve_font(vx_plotter *p, const vx_figure &f, FigureFrame *out) {
  // resolved_font works from the plotter's state, so the figure's font name is put there for the
  // one call and the user's own is put back afterwards.
  std::string keep = p->st.font_name;
  p->st.font_name = f.font_name != nullptr ? f.font_name : "";
  const char *font = resolved_font(p);
  p->st.font_name = std::move(keep);
  // The device's own font is chosen when three things hold: the driver takes PostScript fonts, the
  // name is found, and the match is of that kind. Otherwise nf is not read.
  NativeFont nf;
  out->native_font =
      (p->ops->features & feature_ps_fonts) && find_native_font(font, &nf) && nf.kind == native_ps;
  out->font = out->native_font ? nf.name : font;
  // Each code from 32 to 255 is measured as a one-character Latin-1 string, in ems, so a driver
  // can set tick labels without asking the core again. Entries below 32 are not written here.
  for (int c = 32; c < 256; c++) {
    const char text[2] = {static_cast<char>(c), '\0'};
    out->advance[c] = text_width_em(font, text, TextEncoding::latin1);
  }
  label_font_metrics(font, &out->cap_height, &out->descent);
  out->font_size = f.font_size;
}

// Reads p->ops without a test, so it may be called just where redraws_figures holds.
FigureFrame resolve_frame(vx_plotter *p, const vx_figure &f) {
  FigureFrame out;
  out.desc = f;
  // The copy must not keep pointers to the caller's strings, which may be gone when the figure is
  // redrawn; the colour and font travel as resolved values instead.
  out.desc.color = out.desc.font_name = nullptr;
  out.to_device = user_to_device(p);
  out.device_scale = affine_scale(out.to_device);
  // Black stands when the caller names no colour.
  Color16 color{0, 0, 0};
  if (f.color != nullptr) color_parse(f.color, &color);
  color = shown(p, color);
  out.text_color = color;
  out.line.pen = color;
  // A negative width selects the device's default, which is not scaled; others are scaled to the
  // device, so 0.5 at a scale of 2 becomes 1.
  out.line.line_width =
      f.line_width < 0 ? p->ops->default_line_width : f.line_width * out.device_scale;
  // Dots scale with the line width but not below min_dot, since a width of 0 would otherwise give
  // a pattern of zero lengths.
  const double unit = std::max(out.line.line_width, min_dot(p));
  for (double d : mode_pattern(line_dotted)) out.dotted.push_back(d * unit);
  resolve_font(p, f, &out);
  return out;
}

// A character marker as the core draws it: centred on the point in the
// current font, captured as the run it would be.
void resolve_char_marker(vx_plotter *p, FigureSeries *out) {
  // Lays the character out as a centred label and keeps the resulting run instead of drawing it.
  // The local font string must live until draw_label returns, because the request just points to
  // it.
  LabelRequest rq;
  std::string font = resolved_font(p);
  rq.font = font.c_str();
  rq.features = p->ops->features;
  rq.size = out->marker_size;
  rq.h = 'c';
  rq.v = 'c';
  rq.style = current_style(p);
  rq.encoding = TextEncoding::latin1;
  // Only the low byte selects the character: marker 321 gives 65, the letter A.
  const char text[2] = {static_cast<char>(out->marker & 0xFF), '\0'};
  LabelSink sink;
  sink.ctx = out;
  // The first run with characters wins. A marker_char of 0 means that nothing is captured yet, so
  // later runs cannot overwrite it.
  sink.text = [](void *ctx, const TextRun &run) {
    FigureSeries *s = static_cast<FigureSeries *>(ctx);
    if (run.chars.empty() || s->marker_char != 0) return;
    s->marker_font = run.font;
    s->marker_char = run.chars[0];
    s->marker_dx = run.origin.x;
    s->marker_dy = run.origin.y;
  };
  draw_label(rq, text, sink);
}

// Gathers the styles as they are at the time of the call. The label is copied into a string of its
// own, while desc still carries the caller's pointer to the points.
FigureSeries resolve_series(vx_plotter *p, const vx_figure_series &s) {
  FigureSeries out;
  out.desc = s;
  out.desc.label = nullptr;
  if (s.label != nullptr) out.label = s.label;
  const double scale = affine_scale(user_to_device(p));
  out.line = current_style(p);
  // Error bars take the line's style but are solid and unfilled, even when the curve is dashed;
  // marker outlines start from the same style.
  out.bar = out.line;
  out.bar.dashes.clear();
  out.bar.fill = false;
  out.outline = out.bar;
  out.pen = dot_style(p).fill_color;
  // Pen type 0 suppresses the marker whatever the series asks for.
  out.marker = p->st.pen_type == 0 ? 0 : s.marker;
  // Must be set before resolve_char_marker, which uses it as the font size.
  out.marker_size = s.marker_size * scale;
  out.bar_serif = s.bar_serif * scale;
  // Codes from 32 up are characters; lower ones must name a built-in shape, or the marker becomes
  // 0.
  if (out.marker >= 32)
    resolve_char_marker(p, &out);
  else if (unit_marker(out.marker) == nullptr)
    out.marker = 0;
  return out;
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

int vx_beginfigure_r(Plotter *p, const vx_figure *figure) {
  return api(p, "vx_beginfigure_r", [&] {
    // A second begin is refused and leaves the open figure as it was.
    if (p->in_figure) {
      refuse(p, "vx_beginfigure_r", "a figure already begun");
      return -1;
    }
    // Must precede the uses of *figure below, since this is also the test for null.
    if (const char *fault = figure_fault(figure)) {
      refuse(p, "vx_beginfigure_r", fault);
      return -1;
    }
    p->in_figure = true;
    if (redraws_figures(p)) {
      // Finishes the path under way first, so that it is not carried into the figure.
      render_end_path(p);
      p->ops->begin_figure(p->dev, resolve_frame(p, *figure));
    } else if (p->ops != nullptr && p->ops->note_figure != nullptr) {
      // The other route, for drivers that do not redraw but want to know the frame: they get the
      // raw description and the map to device coordinates.
      p->ops->note_figure(p->dev, *figure, user_to_device(p));
    }
    return 0;
  });
}

int vx_figurepart_r(Plotter *p, int part) {
  return api(p, "vx_figurepart_r", [&] {
    if (!p->in_figure) {
      refuse(p, "vx_figurepart_r", "no figure begun");
      return -1;
    }
    // The accepted parts are a range, so the constants between these two must stay contiguous.
    if (part < VX_PART_STATIC || part > VX_PART_DATA) {
      refuse(p, "vx_figurepart_r", "an unknown part");
      return -1;
    }
    if (redraws_figures(p)) {
      // Ends the path before the switch, so that it belongs to the part in which it was drawn.
      render_end_path(p);
      p->ops->figure_part(p->dev, part);
    }
    return 0;
  });
}

int vx_figureseries_r(Plotter *p, const vx_figure_series *series) {
  return api(p, "vx_figureseries_r", [&] {
    if (!p->in_figure) {
      refuse(p, "vx_figureseries_r", "no figure begun");
      return -1;
    }
    if (const char *fault = series_fault(series)) {
      refuse(p, "vx_figureseries_r", fault);
      return -1;
    }
    // The series is resolved just for a driver that redraws; elsewhere the call has done its work
    // once the arguments are checked.
    if (redraws_figures(p)) p->ops->figure_series(p->dev, resolve_series(p, *series));
    return 0;
  });
}

int vx_figurelegend_r(Plotter *p, const char *label) {
  return api(p, "vx_figurelegend_r", [&] {
    if (!p->in_figure) {
      refuse(p, "vx_figurelegend_r", "no figure begun");
      return -1;
    }
    // The callback is optional even for a driver that redraws figures; without it the call still
    // returns 0.
    if (redraws_figures(p) && p->ops->figure_legend != nullptr) {
      render_end_path(p);
      p->ops->figure_legend(p->dev, label);
    }
    return 0;
  });
}

int vx_figuretimeaxis_r(Plotter *p, int axis, const char *zone) {
  return api(p, "vx_figuretimeaxis_r", [&] {
    if (!p->in_figure) {
      refuse(p, "vx_figuretimeaxis_r", "no figure begun");
      return -1;
    }
    if (axis != 'x' && axis != 'y') {
      refuse(p, "vx_figuretimeaxis_r", "an axis that is neither 'x' nor 'y'");
      return -1;
    }
    // Checked for every format, so a wrong zone fails alike whatever the output. utc_name comes
    // first because it takes the null that known_zone cannot.
    if (!utc_name(zone) && !known_zone(zone)) {
      refuse(p, "vx_figuretimeaxis_r", "an unknown time zone");
      return -1;
    }
    // All the spellings of UTC reach the driver as one value, so it need not know them.
    if (redraws_figures(p) && p->ops->figure_time_axis != nullptr)
      p->ops->figure_time_axis(p->dev, axis, utc_name(zone) ? "" : zone);
    return 0;
  });
}

int vx_endfigure_r(Plotter *p) {
  return api(p, "vx_endfigure_r", [&] {
    if (!p->in_figure) {
      refuse(p, "vx_endfigure_r", "no figure begun");
      return -1;
    }
    // Cleared before the driver is called, so the figure counts as ended even if one of the calls
    // below throws.
    p->in_figure = false;
    if (redraws_figures(p)) {
      // The last path has to be finished while the driver still has the figure open.
      render_end_path(p);
      p->ops->end_figure(p->dev);
    }
    return 0;
  });
}

}  // extern "C"
