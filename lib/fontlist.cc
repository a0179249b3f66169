// Font listings: create a plotter for the output format (never opened, so it
// writes nothing), ask which font families it supports, and print the names
// from the library's tables.
#include "fontlist.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "vex.h"

const char *const _known_devices[] = {"X",   "png",  "pnm", "gif",  "svg",   "ai",  "ps", "cgm",
                                      "fig", "pcl", "hpgl", "regis", "tek", "meta", nullptr};

namespace {

bool known_device(const char *format) {
  for (const char *const *d = _known_devices; *d; ++d)
    if (strcasecmp(*d, format) == 0) return true;
  return false;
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
    {"STICK_FONTS", _vx_get_stick_font_info, "Names of supported HP vector fonts (case-insensitive):\n"},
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
               format);
}

}  // namespace

bool display_fonts(const char *output_format, const char *progname) {
  if (!known_device(output_format) || strcasecmp(output_format, "meta") == 0) {
    std::fprintf(stderr,
                 "To list available fonts, type `%s -T \"format\" --help-fonts',\n"
                 "where \"format\" is the output format, and is one of:\n"
                 "X, png, pnm, gif (bitmap formats), or\n"
                 "svg, ps, ai, cgm, fig, pcl, hpgl, regis, tek (vector formats).\n",
                 progname);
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
  if (strcasecmp(output_format, "X") == 0) {
    std::fputs("Most core X Window System fonts, such as charter-medium-r-normal,\n", stdout);
    std::fputs("can also be used.\n", stdout);
  }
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
