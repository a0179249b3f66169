#include "registry.h"

#include <strings.h>

namespace vx {

namespace {

// Every format of the suite, in the order the font listings name them.
// Drivers are referred to weakly: the address of one that is not built is
// null and the format is refused.
const FormatEntry formats[] = {
    {"X", &driver_x, false},         {"png", &driver_png, false},
    {"pnm", &driver_pnm, false},     {"gif", &driver_gif, false},
    {"svg", &driver_svg, false},     {"ai", &driver_ai, false},
    {"ps", &driver_ps, false},       {"cgm", &driver_cgm, false},
    {"fig", &driver_fig, false},     {"pcl", &driver_pcl, false},
    {"hpgl", &driver_hpgl, false},   {"regis", &driver_regis, false},
    {"tek", &driver_tek, false},     {"meta", nullptr, true},
};

}  // namespace

const FormatEntry *find_format(const char *name) {
  if (name == nullptr) return nullptr;
  for (const FormatEntry &f : formats)
    if (strcasecmp(f.name, name) == 0) return &f;
  return nullptr;
}

unsigned format_features(const FormatEntry *f) {
  if (f->is_meta)
    return feature_curves | feature_dashes | feature_fill_rules | feature_wide_lines |
           feature_settable_bg | feature_ps_fonts | feature_pcl_fonts | feature_stick_fonts |
           feature_hershey_fonts | feature_extra_stick_fonts | feature_multiple_pages;
  return f->ops ? f->ops->features : 0;
}

}  // namespace vx
