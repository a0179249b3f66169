// The font and font size that a plotter's drawing state stands for.
#include "font_in_effect.h"

#include <strings.h>

#include "drivers/registry.h"
#include "plotter.h"
#include "text/text.h"

namespace vx {

namespace {

bool in_table(const vx_font_info *t, const char *name) {
  for (; t != nullptr && t->name != nullptr; t++)
    if (strcasecmp(t->name, name) == 0) return true;
  return false;
}

}  // namespace

double font_size_in_effect(const vx_plotter *p) {
  if (!p->st.font_size_default) return p->st.font_size;
  double s = affine_scale(p->st.user_to_ndc);
  return s > 0 ? default_font_fraction / s : 0;
}

// The font the format draws a name with: itself where the format has it,
// else the format's default.
const char *font_for_name(const vx_plotter *p, const char *name) {
  if (name == nullptr || *name == '\0') return p->default_font;
  unsigned f = format_features(p->format);
  if (in_table(hershey_font_table(), name) ||
      ((f & feature_ps_fonts) && in_table(ps_font_table(), name)) ||
      ((f & feature_pcl_fonts) && in_table(pcl_font_table(), name)) ||
      ((f & feature_stick_fonts) && in_table(stick_font_table(), name)))
    return name;
  return p->default_font;
}

const char *resolved_font(const vx_plotter *p) { return font_for_name(p, p->st.font_name.c_str()); }

}  // namespace vx
