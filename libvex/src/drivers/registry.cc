#include "registry.h"

#include <strings.h>

#include <array>

namespace vx {

namespace {

// Every format of the suite, in the order that the help texts and the font
// listings name them. A new format is one new driver file and one row here.
const FormatEntry formats[] = {
    // name    driver        kind           connects help          fonts        fonts_note
#ifndef VEX_WITHOUT_X  // a build without libX11 (the configure step says so)
    {"X",     &driver_x,     kind_screen,   true,  help_bitmap,   fonts_full,
     "Most core X Window System fonts, such as charter-medium-r-normal,\ncan also be used.\n"},
#endif
    {"png",   &driver_png,   kind_bitmap,   false, help_bitmap,   fonts_full,  nullptr},
    {"pnm",   &driver_pnm,   kind_bitmap,   false, help_bitmap,   fonts_full,  nullptr},
    {"gif",   &driver_gif,   kind_bitmap,   false, help_bitmap,   fonts_full,  nullptr},
    {"svg",   &driver_svg,   kind_vector,   false, help_vector,   fonts_full,  nullptr, 0.02, 1e-4},
    {"html",  &driver_html,  kind_vector,   false, help_unlisted, fonts_full,  nullptr, 0.02, 1e-4},
    {"ps",    &driver_ps,    kind_vector,   false, help_vector,   fonts_full,  nullptr, 0.015, 0},
    {"ai",    &driver_ai,    kind_vector,   false, help_vector,   fonts_full,  nullptr, 0.015, 0},
    {"cgm",   &driver_cgm,   kind_vector,   false, help_vector,   fonts_full,  nullptr, 0.125, 1},
    {"fig",   &driver_fig,   kind_vector,   false, help_vector,   fonts_full,  nullptr, 0.25, 1},
    {"pcl",   &driver_pcl,   kind_vector,   false, help_vector,   fonts_full,  nullptr, 0.25, 1},
    {"hpgl",  &driver_hpgl,  kind_vector,   false, help_vector,   fonts_full,  nullptr, 0.25, 1},
    {"regis", &driver_regis, kind_terminal, false, help_vector,   fonts_full,  nullptr, 1.0 / 32, 1},
    {"tek",   &driver_tek,   kind_terminal, false, help_vector,   fonts_full,  nullptr, 0.125, 1},
    {"sixel", &driver_sixel, kind_terminal, false, help_unlisted, fonts_full,  nullptr},
    {"kitty", &driver_kitty, kind_terminal, false, help_unlisted, fonts_full,  nullptr},
    {"pdf",   &driver_pdf,   kind_vector,   false, help_unlisted, fonts_full,  nullptr, 0.015, 0.05},
    {"meta",  nullptr,       kind_metafile, false, help_unlisted, fonts_names, nullptr},
};

constexpr std::size_t format_count = sizeof formats / sizeof formats[0];

const char *kind_name(FormatKind k) {
  switch (k) {
    case kind_bitmap: return "bitmap";
    case kind_vector: return "vector";
    case kind_screen: return "screen";
    case kind_terminal: return "terminal";
    case kind_metafile: return "metafile";
  }
  return "";
}

}  // namespace

const FormatEntry *find_format(const char *name) {
  if (name == nullptr) return nullptr;
  for (const FormatEntry &f : formats)
    if (strcasecmp(f.name, name) == 0) return &f;
  return nullptr;
}

const FormatEntry *format_table(std::size_t *count) {
  *count = format_count;
  return formats;
}

unsigned format_features(const FormatEntry *f) {
  if (f->ops == nullptr)
    return feature_curves | feature_dashes | feature_fill_rules | feature_wide_lines |
           feature_settable_bg | feature_ps_fonts | feature_pcl_fonts | feature_stick_fonts |
           feature_hershey_fonts | feature_extra_stick_fonts | feature_multiple_pages;
  // (The metafile has no record of a figure: it draws what is drawn.)
  return f->ops->features;
}

}  // namespace vx

using namespace vx;

extern "C" const vx_format_info *_vx_get_format_info(void) {
  // Built once, on first use; a function-local static is initialised
  // exactly once even when several threads ask at the same time.
  static const std::array<vx_format_info, format_count + 1> table = [] {
    std::array<vx_format_info, format_count + 1> t{};
    for (std::size_t i = 0; i < format_count; ++i) {
      const FormatEntry &f = formats[i];
      t[i] = vx_format_info{f.name,
                            kind_name(f.kind),
                            f.connects_on_open ? 1 : 0,
                            static_cast<int>(f.help),
                            f.fonts != fonts_none ? 1 : 0,
                            f.fonts == fonts_full ? 1 : 0,
                            f.fonts_note};
    }
    return t;
  }();
  return table.data();
}
