// Entry points for fonts and labels. The font size is kept in user units;
// until a program sets one, the default is a fiftieth of the page's width,
// expressed in the user coordinates in effect.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "api_internal.h"
#include "drivers/registry.h"
#include "text/text.h"

namespace {

// Longer labels are refused: no page shows them, and laying one out costs
// memory in proportion to its length.
constexpr std::size_t max_label_bytes = 1u << 20;

}  // namespace

using namespace vx;

namespace {

// False, with a message, for a label too long to draw.
bool drawable_label(vx_plotter *p, const char *text) {
  if (text == nullptr) return true;
  std::size_t n = std::strlen(text);
  if (n <= max_label_bytes) return true;
  report(p, "%s: a label of %zu bytes, more than %zu, is too long to be drawn and is disregarded\n",
         report_name(), n, max_label_bytes);
  return false;
}

double label_width(vx_plotter *p, const char *text) {
  if (text == nullptr || *text == '\0') return 0;
  return text_width_em(resolved_font(p), text, p->text_encoding) * font_size_in_effect(p);
}

int draw_label(vx_plotter *p, int h, int v, const char *text) {
  double width = label_width(p, text);
  meta_path(p, MetaPath::ends);
  if (p->ops && render_label(p, h, v, text ? text : "", width, p->text_encoding) > 0)
    report(p, "%s: the characters of the label \"%s\" that no font has are drawn as boxes\n",
           report_name(), printable(text).c_str());
  // The current point moves along the baseline past the text's end.
  double move = h == 'c' ? width / 2 : h == 'r' ? 0 : width;
  double a = p->st.text_angle * M_PI / 180.0;
  p->st.pos.x += move * std::cos(a);
  p->st.pos.y += move * std::sin(a);
  return 0;
}

void set_font_size(vx_plotter *p, double size) {
  end_path_for_change(p);
  p->st.font_size_default = !(size > 0);
  p->st.font_size = size > 0 ? size : 0;
}

// The record of an aligned label: two B arguments and an S.
struct AlignedText {
  int h, v;
  const char *text;
  void write(vx_plotter *p) const {
    MetaWriter &w = *p->meta;
    meta_begin(w, 'T');
    meta_byte(w, h);
    meta_byte(w, v);
    meta_string(w, text ? text : "");
  }
};

}  // namespace

extern "C" {

double vx_fontname_r(Plotter *p, const char *name) {
  return api(p, "vx_fontname_r", [&]() -> double {
    record(p, Text{'F', name});
    p->st.font_name = name ? name : "";
    return font_size_in_effect(p);
  });
}

double vx_ffontsize_r(Plotter *p, double size) {
  return api(p, "vx_ffontsize_r", [&]() -> double {
    if (!finite_args(p, size)) return -1;
    record(p, reals('7', size));
    set_font_size(p, size);
    return font_size_in_effect(p);
  });
}

int vx_fontsize_r(Plotter *p, int size) {
  return api(p, "vx_fontsize_r", [&] {
    record(p, ints('S', size));
    set_font_size(p, size);
    return static_cast<int>(std::lround(font_size_in_effect(p)));
  });
}

double vx_ftextangle_r(Plotter *p, double angle) {
  return api(p, "vx_ftextangle_r", [&]() -> double {
    if (!finite_args(p, angle)) return -1;
    record(p, reals('(', angle));
    p->st.text_angle = angle;
    return font_size_in_effect(p);
  });
}

int vx_textangle_r(Plotter *p, int angle) {
  return api(p, "vx_textangle_r", [&] {
    record(p, ints('R', angle));
    p->st.text_angle = angle;
    return static_cast<int>(std::lround(font_size_in_effect(p)));
  });
}

int vx_alabel_r(Plotter *p, int h, int v, const char *text) {
  return api(p, "vx_alabel_r", [&] {
    if (!drawable_label(p, text)) return -1;
    record(p, AlignedText{h, v, text});
    return draw_label(p, h, v, text);
  });
}

int vx_label_r(Plotter *p, const char *text) {
  return api(p, "vx_label_r", [&] {
    if (!drawable_label(p, text)) return -1;
    record(p, Text{'t', text});
    return draw_label(p, 'l', 'x', text);
  });
}

double vx_flabelwidth_r(Plotter *p, const char *text) {
  return api(p, "vx_flabelwidth_r", [&]() -> double {
    if (!drawable_label(p, text)) return -1;
    return label_width(p, text);
  });
}

double vx_ftextwidth_r(Plotter *p, const char *font_name, double size, const char *text) {
  return api(p, "vx_ftextwidth_r", [&]() -> double {
    if (!finite_args(p, size) || !drawable_label(p, text)) return -1;
    if (text == nullptr || *text == '\0') return 0.0;
    double in_effect = size > 0 ? size : default_font_fraction / affine_scale(p->st.user_to_ndc);
    return text_width_em(font_for_name(p, font_name), text, p->text_encoding) * in_effect;
  });
}

int vx_labelwidth_r(Plotter *p, const char *text) {
  return api(p, "vx_labelwidth_r", [&] {
    if (!drawable_label(p, text)) return -1;
    return static_cast<int>(std::lround(label_width(p, text)));
  });
}

}  // extern "C"
