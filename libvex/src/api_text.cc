// Entry points for fonts and labels. The font size is kept in user units;
// until a program sets one, the default is a fiftieth of the page's width,
// expressed in the user coordinates in effect.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "api_internal.h"
#include "drivers/registry.h"
#include "text/text.h"

namespace vx {

namespace {

constexpr double default_font_fraction = 1.0 / 50.0;

// Longer labels are refused: no page shows them, and laying one out costs
// memory in proportion to its length.
constexpr std::size_t max_label_bytes = 1u << 20;

// A null table counts as empty, and the entry with a null name ends the walk. Names compare
// without regard to case.
bool in_table(const vx_font_info *t, const char *name) {
  for (; t != nullptr && t->name != nullptr; t++)
    if (strcasecmp(t->name, name) == 0) return true;
  return false;
}

}  // namespace

// With no size set, the default is worked out afresh on each call, so it follows later changes of
// the transformation. At a scale of 0.01 it is 0.02 / 0.01 = 2 user units; a scale of zero gives 0
// instead of a division by zero.
double font_size_in_effect(const vx_plotter *p) {
  if (!p->st.font_size_default) return p->st.font_size;
  double s = affine_scale(p->st.user_to_ndc);
  return s > 0 ? default_font_fraction / s : 0;
}

namespace {

// The font the format draws a name with: itself where the format has it,
// else the format's default.
const char *font_for_name(const vx_plotter *p, const char *name) {
  if (name == nullptr || *name == '\0') return p->default_font;
  unsigned f = format_features(p->format);
  // Hershey names are accepted for every format; the other tables count only when the format has
  // the matching feature bit. On a match the caller's own pointer is returned, not the table's.
  if (in_table(hershey_font_table(), name) ||
      ((f & feature_ps_fonts) && in_table(ps_font_table(), name)) ||
      ((f & feature_pcl_fonts) && in_table(pcl_font_table(), name)) ||
      ((f & feature_stick_fonts) && in_table(stick_font_table(), name)))
    return name;
  return p->default_font;
}

}  // namespace

// The result may point into st.font_name, so it must not be kept across a change of the font name.
const char *resolved_font(const vx_plotter *p) { return font_for_name(p, p->st.font_name.c_str()); }

}  // namespace vx

using namespace vx;

namespace {

// False, with a message, for a label too long to draw.
bool drawable_label(vx_plotter *p, const char *text) {
  // Null passes because the callers go on to treat it as an empty label.
  if (text == nullptr) return true;
  std::size_t n = std::strlen(text);
  if (n <= max_label_bytes) return true;
  report(p, "%s: a label of %zu bytes, more than %zu, is too long to be drawn and is disregarded\n",
         report_name(), n, max_label_bytes);
  return false;
}

// text_width_em gives the width for a font of size 1, so multiplying by the size gives user units.
double label_width(vx_plotter *p, const char *text) {
  if (text == nullptr || *text == '\0') return 0;
  return text_width_em(resolved_font(p), text, p->text_encoding) * font_size_in_effect(p);
}

// Shared by both label calls, after they have written their record. A metafile plotter has no ops,
// so nothing is rendered, but the width is still measured and the current point still moves.
int draw_label(vx_plotter *p, int h, int v, const char *text) {
  double width = label_width(p, text);
  meta_path(p, MetaPath::ends);
  if (p->ops && render_label(p, h, v, text ? text : "", width, p->text_encoding) > 0)
    report(p, "%s: the characters of the label \"%s\" that no font has are drawn as boxes\n",
           report_name(), printable(text).c_str());
  // The current point moves along the baseline past the text's end.
  double move = h == 'c' ? width / 2 : h == 'r' ? 0 : width;
  // The advance turns with the text: a width of 10 at 90 degrees adds 10 to y when h is 'l', 5
  // when it is 'c' and nothing when it is 'r'.
  double a = p->st.text_angle * M_PI / 180.0;
  p->st.pos.x += move * std::cos(a);
  p->st.pos.y += move * std::sin(a);
  return 0;
}

// The path is ended before the size changes. A size of zero or less goes back to the default
// instead of being stored.
void set_font_size(vx_plotter *p, double size) {
  end_path_for_change(p);
  p->st.font_size_default = !(size > 0);
  p->st.font_size = size > 0 ? size : 0;
}

}  // namespace

extern "C" {

double vx_fontname_r(Plotter *p, const char *name) try {
  if (!enter(p, "vx_fontname_r")) return -1;
  if (p->meta) put_string(p, 'F', name ? name : "");
  // The name is kept as given, even when the format lacks it; the fallback is chosen at each use
  // by resolved_font.
  p->st.font_name = name ? name : "";
  return call_result(p, font_size_in_effect(p));
} catch (...) {
  return call_failed(p);
}

double vx_ffontsize_r(Plotter *p, double size) try {
  if (!enter(p, "vx_ffontsize_r") || !finite_args(p, size)) return -1;
  if (p->meta) put_reals(p, '7', size);
  set_font_size(p, size);
  return call_result(p, font_size_in_effect(p));
} catch (...) {
  return call_failed(p);
}

int vx_fontsize_r(Plotter *p, int size) try {
  if (!enter(p, "vx_fontsize_r")) return -1;
  if (p->meta) put_ints(p, 'S', size);
  set_font_size(p, size);
  // Only the returned value is rounded: a size in effect of 0.02 comes back as 0.
  return call_result(p, static_cast<int>(std::lround(font_size_in_effect(p))));
} catch (...) {
  return call_failed(p);
}

double vx_ftextangle_r(Plotter *p, double angle) try {
  if (!enter(p, "vx_ftextangle_r") || !finite_args(p, angle)) return -1;
  if (p->meta) put_reals(p, '(', angle);
  p->st.text_angle = angle;
  return call_result(p, font_size_in_effect(p));
} catch (...) {
  return call_failed(p);
}

int vx_textangle_r(Plotter *p, int angle) try {
  if (!enter(p, "vx_textangle_r")) return -1;
  if (p->meta) put_ints(p, 'R', angle);
  p->st.text_angle = angle;
  return call_result(p, static_cast<int>(std::lround(font_size_in_effect(p))));
} catch (...) {
  return call_failed(p);
}

int vx_alabel_r(Plotter *p, int h, int v, const char *text) try {
  // The length check comes before the record, so a refused label neither reaches the metafile nor
  // moves the current point.
  if (!enter(p, "vx_alabel_r") || !drawable_label(p, text)) return -1;
  if (p->meta) {
    MetaWriter &w = *p->meta;
    meta_begin(w, 'T');
    meta_byte(w, h);
    meta_byte(w, v);
    meta_string(w, text ? text : "");
  }
  return call_result(p, draw_label(p, h, v, text));
} catch (...) {
  return call_failed(p);
}

int vx_label_r(Plotter *p, const char *text) try {
  if (!enter(p, "vx_label_r") || !drawable_label(p, text)) return -1;
  if (p->meta) put_string(p, 't', text ? text : "");
  return call_result(p, draw_label(p, 'l', 'x', text));
} catch (...) {
  return call_failed(p);
}

// Measuring writes no record and leaves the path and the current point alone.
double vx_flabelwidth_r(Plotter *p, const char *text) try {
  if (!enter(p, "vx_flabelwidth_r") || !drawable_label(p, text)) return -1;
  return call_result(p, label_width(p, text));
} catch (...) {
  return call_failed(p);
}

double vx_ftextwidth_r(Plotter *p, const char *font_name, double size, const char *text) try {
  if (!enter(p, "vx_ftextwidth_r") || !finite_args(p, size) || !drawable_label(p, text)) return -1;
  if (text == nullptr || *text == '\0') return call_result(p, 0.0);
  // A size of zero or less means the page default here, even when the plotter has a size of its
  // own set.
  double in_effect = size > 0 ? size : default_font_fraction / affine_scale(p->st.user_to_ndc);
  return call_result(p, text_width_em(font_for_name(p, font_name), text, p->text_encoding) *
                            in_effect);
} catch (...) {
  return call_failed(p);
}

int vx_labelwidth_r(Plotter *p, const char *text) try {
  if (!enter(p, "vx_labelwidth_r") || !drawable_label(p, text)) return -1;
  return call_result(p, static_cast<int>(std::lround(label_width(p, text))));
} catch (...) {
  return call_failed(p);
}

}  // extern "C"
