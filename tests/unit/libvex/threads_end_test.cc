// The threads of a page end with it: once vx_closepl_r returns, the process
// runs only the threads it ran before the page (the caller's), whatever the
// antialiased raster format started meanwhile (the canvas's painting threads, the
// terminal formats' sender). "X" needs a display: under `xvfb-run` (the
// test libvex_threads_end_x), and skipped where DISPLAY is not set.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "vex.h"

namespace {

int threads_now() {
  DIR *dir = opendir("/proc/self/task");
  if (dir == nullptr) return -1;
  int n = 0;
  while (const dirent *e = readdir(dir))
    if (e->d_name[0] != '.') ++n;
  closedir(dir);
  return n;
}

// A long dashed line and many circles: enough for the painting threads.
void busy_drawing(Plotter *p, std::uint32_t seed) {
  vx_linemod_r(p, "shortdashed");
  vx_fmove_r(p, 0, 0.5);
  for (int i = 1; i <= 60000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    vx_fcont_r(p, i / 60000.0, (seed >> 8) / 16777216.0);
  }
  vx_endpath_r(p);
  for (int i = 0; i < 12000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    vx_fmarker_r(p, (seed >> 8) / 16777216.0, (i % 1000) / 1000.0, 4, 0.02);
  }
}

struct Case {
  const char *format;
  int pages;
};

class ThreadsEnd : public testing::TestWithParam<Case> {};

TEST_P(ThreadsEnd, AfterClosingThePageOnlyTheCallersThreadsRun) {
  const Case c = GetParam();
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one processor: no painting threads";
  const char *display = std::getenv("DISPLAY");
  if (std::string(c.format) == "X" && (display == nullptr || *display == '\0'))
    GTEST_SKIP() << "no display (libvex_threads_end_x runs this under xvfb-run)";
  const int before = threads_now();
  ASSERT_GT(before, 0);
  char *bytes = nullptr;
  std::size_t size = 0;
  std::FILE *out = open_memstream(&bytes, &size);
  Plotter *p = vx_newpl_r(c.format, nullptr, out, stderr, nullptr);
  ASSERT_NE(p, nullptr);
  for (int page = 0; page < c.pages; ++page) {
    SCOPED_TRACE(page);
    ASSERT_EQ(vx_openpl_r(p), 0);
    vx_fspace_r(p, 0, 0, 1, 1);
    busy_drawing(p, 5 + page);
    // A flush starts a terminal's sender; more drawing goes to the pool.
    vx_flushpl_r(p);
    busy_drawing(p, 17 + page);
    EXPECT_GT(threads_now(), before) << "no thread was started: the test shows nothing";
    ASSERT_EQ(vx_closepl_r(p), 0);
    EXPECT_EQ(threads_now(), before);
  }
  EXPECT_EQ(vx_deletepl_r(p), 0);
  std::fclose(out);
  std::free(bytes);
  EXPECT_EQ(threads_now(), before);
}

INSTANTIATE_TEST_SUITE_P(Formats, ThreadsEnd,
                         testing::Values(Case{"png", 1}, Case{"pnm", 2}, Case{"sixel", 2},
                                         Case{"kitty", 2}, Case{"X", 1}),
                         [](const testing::TestParamInfo<Case> &info) {
                           return std::string(info.param.format);
                         });

}  // namespace
