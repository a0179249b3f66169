// Long thin dashed lines and many thin markers in the bitmap formats are
// painted on threads of the canvas's own. The image must be the one a
// single thread paints, with what is drawn between them (a fill, filled
// markers, a label, an erase, a new page) in its place.
#include <gtest/gtest.h>
#include <sched.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vex.h"

namespace {

// A noisy dashed line across the page.
void noise(Plotter *p, const char *mode, const char *color, std::uint32_t seed, int points) {
  vx_linemod_r(p, mode);
  vx_pencolorname_r(p, color);
  vx_fmove_r(p, 0, 0.5);
  for (int i = 1; i <= points; ++i) {
    seed = seed * 1664525u + 1013904223u;
    vx_fcont_r(p, static_cast<double>(i) / points, (seed >> 8) / 16777216.0);
  }
  vx_endpath_r(p);
}

// A scatter of markers: circles, and with `mixed` filled squares between
// them.
void scatter(Plotter *p, std::uint32_t seed, int points, bool mixed) {
  vx_pencolorname_r(p, "dark green");
  for (int i = 0; i < points; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double x = (seed >> 8) / 16777216.0;
    seed = seed * 1664525u + 1013904223u;
    vx_fmarker_r(p, x, (seed >> 8) / 16777216.0, mixed && i % 3 == 0 ? 16 : 4, 0.03);
  }
}

// A filled polygon of random vertices, whose edges cross each row many
// times (the scanline filler's), outlined in the pen given by `outline`:
// thin solid, thin dashed or wide.
void jagged(Plotter *p, std::uint32_t seed, int points, const char *outline) {
  vx_fillcolorname_r(p, "light blue");
  vx_filltype_r(p, 1);
  vx_linemod_r(p, std::string(outline) == "dashed" ? "shortdashed" : "solid");
  vx_flinewidth_r(p, std::string(outline) == "wide" ? 0.01 : -1);
  vx_fmove_r(p, 0.1, 0.1);
  for (int i = 1; i <= points; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double x = 0.1 + 0.8 * (seed >> 8) / 16777216.0;
    seed = seed * 1664525u + 1013904223u;
    vx_fcont_r(p, x, 0.1 + 0.8 * (seed >> 8) / 16777216.0);
  }
  vx_endpath_r(p);
  vx_filltype_r(p, 0);
  vx_linemod_r(p, "solid");
  vx_flinewidth_r(p, -1);
}

// A drawing that every row of the canvas's painter table paints a part of,
// after the painting threads have started and between what they paint:
// pooled thin markers (circles), curved thin markers (circles between
// filled ones), thin solid and dashed lines, small filled markers, the
// scanline filler with each kind of outline, and the general painter (a
// box, a wide line, a dashed grid line), and text.
void every_painter(Plotter *p, int page) {
  noise(p, "shortdashed", "blue", 1, 60000);
  scatter(p, 7, 20000, false);
  vx_fillcolorname_r(p, "orange");
  vx_filltype_r(p, 1);
  vx_fbox_r(p, 0.2, 0.2, 0.5, 0.6);
  vx_filltype_r(p, 0);
  noise(p, "dotdashed", "red", 2, 40000);
  noise(p, "solid", "purple", 9, 5000);
  scatter(p, 8, 3000, true);
  for (const char *outline : {"solid", "dashed", "wide"}) jagged(p, 11, 5000, outline);
  vx_flinewidth_r(p, 0.02);
  noise(p, "solid", "brown", 10, 50);
  vx_flinewidth_r(p, -1);
  vx_linemod_r(p, "dotted");
  vx_fline_r(p, 0, 0.25, 1, 0.25);
  vx_fmove_r(p, 0.5, 0.5);
  vx_alabel_r(p, 'c', 'c', "over the lines");
  if (page == 0) {
    vx_erase_r(p);
    noise(p, "longdashed", "black", 3, 50000);
  }
}

std::string picture(const char *format) {
  char *bytes = nullptr;
  std::size_t size = 0;
  std::FILE *out = open_memstream(&bytes, &size);
  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "BITMAPSIZE", "400x300");
  Plotter *p = vx_newpl_r(format, nullptr, out, stderr, params);
  vx_deleteplparams(params);
  int status = p == nullptr ? -1 : 0;
  for (int page = 0; page < 2 && status == 0; ++page) {
    vx_openpl_r(p);
    vx_fspace_r(p, 0, 0, 1, 1);
    every_painter(p, page);
    if (vx_closepl_r(p) < 0) status = -1;
  }
  if (p != nullptr && vx_deletepl_r(p) < 0) status = -1;
  std::fclose(out);
  std::string image = status == 0 ? std::string(bytes, size) : std::string();
  std::free(bytes);
  // The kitty format names each picture with a number of its own.
  for (std::size_t at = 0; (at = image.find(",i=", at)) != std::string::npos;) {
    std::size_t end = at + 3;
    while (end < image.size() && image[end] >= '0' && image[end] <= '9') ++end;
    image.erase(at + 3, end - at - 3);
    at += 3;
  }
  return image;
}

TEST(ThinPool, ThreadsPaintTheImageThatOneThreadPaints) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one processor: no painting threads";
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  // Every bitmap format with a file or a stream ("X" is compared under a
  // virtual display, in tests/readers/raster_threads.cases).
  for (const char *format : {"png", "pnm", "gif", "sixel", "kitty"}) {
    SCOPED_TRACE(format);
    const std::string threaded = picture(format);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const std::string single = picture(format);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    ASSERT_GT(single.size(), 1000u);
    EXPECT_TRUE(threaded == single) << threaded.size() << " bytes against " << single.size();
  }
}

}  // namespace
