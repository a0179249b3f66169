// Font listings: create a plotter for the output format (never opened, so it
// writes nothing), ask which font families it supports, and print the names
// from the library's tables. Which formats are served, and what the headed
// listing adds for one, come from the library's format table.
#include "fontlist.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "display.h"
#include "vex.h"
#include "printable.h"

const char *const *_known_devices() {
  // Built once from the library's table; the programs are single-threaded
  // but a function-local static is safe to build from any thread anyway.
  static const std::vector<const char *> devices = [] {
    std::vector<const char *> names;
    for (const vx_format_info *f = _vx_get_format_info(); f->name != nullptr; ++f)
      if (f->list_fonts) names.push_back(f->name);
    names.push_back(nullptr);
    return names;
  }();
  return devices.data();
}

namespace {

// The table's entry for a format whose fonts can be listed, or null.
const vx_format_info *known_device(const char *format) {
  for (const vx_format_info *f = _vx_get_format_info(); f->name != nullptr; ++f)
    if (f->list_fonts && strcasecmp(f->name, format) == 0) return f;
  return nullptr;
}

// The plotter is neither opened nor deleted: the listing only reads its
// tables. It stays reachable here until the program ends.
PlotterParams *font_params = nullptr;
Plotter *font_plotter = nullptr;

Plotter *make_plotter(const char *format) {
  if (font_params == nullptr) font_params = vx_newplparams();
  font_plotter = vx_newpl_r(format, nullptr, stdout, stderr, font_params);
  return font_plotter;
}

struct family {
  const char *capability;
  const vx_font_info *(*table)(Plotter *);
  const char *heading;
};

const family families[] = {
    {"HERSHEY_FONTS", _vx_get_hershey_font_info,
     "Names of supported Hershey vector fonts (case-insensitive):\n"},
    {"STICK_FONTS", _vx_get_stick_font_info,
     "Names of supported HP vector fonts (case-insensitive):\n"},
    {"PCL_FONTS", _vx_get_pcl_font_info, "Names of supported PCL fonts (case-insensitive):\n"},
    {"PS_FONTS", _vx_get_ps_font_info, "Names of supported Postscript fonts (case-insensitive):\n"},
};

bool has(Plotter *p, const char *capability) { return vx_havecap_r(p, capability) > 0; }

// The names of one family that are shown to users.
std::vector<const char *> listed_names(Plotter *p, const family &f) {
  std::vector<const char *> names;
  const vx_font_info *info = f.table(p);
  bool all_sticks = has(p, "EXTRA_STICK_FONTS");
  for (; info && info->name; ++info) {
    bool listed = true;
    if (f.table == _vx_get_hershey_font_info) listed = info->visible != 0;
    if (f.table == _vx_get_stick_font_info) listed = all_sticks || info->basic != 0;
    if (listed) names.push_back(info->name);
  }
  return names;
}

void print_two_columns(const std::vector<const char *> &names) {
  const std::size_t n = names.size(), left = (n + 1) / 2;
  for (std::size_t i = 0; i < n / 2; ++i) {
    std::printf("\t%s", names[i]);
    for (std::size_t pad = std::strlen(names[i]); pad < 36; ++pad) std::putchar(' ');
    std::printf("%s\n", names[left + i]);
  }
  if (n % 2 == 1) std::printf("\t%s\n", names[left - 1]);
}

void no_font_information(const char *format, const char *progname) {
  std::fprintf(stderr, "%s: no font information on display device \"%s\" is available\n", progname,
               printable(format).c_str());
}

}  // namespace

bool display_fonts(const char *output_format, const char *progname) {
  const vx_format_info *device = known_device(output_format);
  if (device == nullptr || !device->help_fonts) {
    std::fprintf(stderr,
                 "To list available fonts, type `%s -T \"format\" --help-fonts',\n"
                 "where \"format\" is the output format, and is one of:\n%s",
                 progname, format_lists(false).c_str());
    return false;
  }
  Plotter *p = make_plotter(output_format);
  if (p == nullptr) {
    no_font_information(output_format, progname);
    return false;
  }
  for (const family &f : families) {
    if (!has(p, f.capability)) continue;
    std::fputs(f.heading, stdout);
    print_two_columns(listed_names(p, f));
  }
  if (device->fonts_note != nullptr) std::fputs(device->fonts_note, stdout);
  return true;
}

bool list_fonts(const char *output_format, const char *progname) {
  Plotter *p = known_device(output_format) ? make_plotter(output_format) : nullptr;
  if (p == nullptr) {
    no_font_information(output_format, progname);
    return false;
  }
  for (const family &f : families)
    if (has(p, f.capability))
      for (const char *name : listed_names(p, f)) std::printf("%s\n", name);
  return true;
}
