// What the tests of files written through the API in every format share:
// their scratch directory, running a reader, and one drawing of everything
// the text layer and markers offer.
#ifndef VEXDRAW_READBACK_H
#define VEXDRAW_READBACK_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "file_helpers.h"
#include "vex.h"

inline std::string temp_dir() {
  static const std::string dir = make_temp_dir("vexdraw_files");
  return dir;
}

inline std::string run(const std::string &cmd) {
  std::string out;
  if (FILE *p = popen((cmd + " 2>&1").c_str(), "r")) {
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    out += "exit=" + std::to_string(pclose(p));
  }
  return out;
}

// Draws `pages` pages of everything the text layer and markers offer, bad
// input included, and returns the file's name.
inline std::string draw(const char *format, int pages, const char *name) {
  std::string path = temp_dir() + "/" + name;
  FILE *out = std::fopen(path.c_str(), "wb");
  FILE *err = std::fopen((path + ".err").c_str(), "wb");
  PlotterParams *params = vx_newplparams();
  Plotter *p = vx_newpl_r(format, nullptr, out, err, params);
  EXPECT_NE(p, nullptr) << format;
  if (p == nullptr) return path;
  for (int page = 0; page < pages; page++) {
    vx_openpl_r(p);
    vx_fspace_r(p, 0, 0, 1000, 1000);
    vx_bgcolorname_r(p, "lightyellow");
    vx_erase_r(p);
    vx_pencolorname_r(p, "no such colour");
    vx_fillcolorname_r(p, "steelblue");
    vx_filltype_r(p, 0x8000);
    vx_fcircle_r(p, 500, 500, 300);
    vx_filltype_r(p, 0);
    vx_linemod_r(p, "dotdashed");
    vx_fline_r(p, 0, 0, 1000, 1000);
    vx_linemod_r(p, "solid");
    for (int t = 1; t <= 35; t++) vx_fmarker_r(p, 25.0 * t, 50, t, 20);
    const char *fonts[] = {"Times-Roman",          "HersheySerif", "Symbol",
                           "NoSuchFont",           "ZapfDingbats", "HersheyEUC",
                           "Helvetica-BoldOblique"};
    const char *labels[] = {"(paren) \\\\ <&> \"q\" \xe9",
                            "x\\sp2\\ep\\sbi\\eb \\*a\\mu",
                            "",
                            "\\#J3d",
                            "\\#J2422\xa4\xa2 end\\",
                            "AriJmo\\s-"};
    double y = 950;
    for (const char *f : fonts)
      for (const char *l : labels) {
        vx_fontname_r(p, f);
        vx_ffontsize_r(p, 20);
        vx_ftextangle_r(p, y < 500 ? 30 : 0);
        vx_fmove_r(p, 100, y);
        vx_alabel_r(p, 'l', 'x', l);
        y -= 20;
      }
    vx_ffontsize_r(p, 1e12);  // huge: drawn, far off the page
    vx_fmove_r(p, 500, 500);
    vx_alabel_r(p, 'c', 'c', "huge");
    vx_closepl_r(p);
  }
  EXPECT_EQ(vx_deletepl_r(p), 0);
  vx_deleteplparams(params);
  std::fclose(out);
  std::fclose(err);
  return path;
}

#endif
