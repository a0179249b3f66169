// The library in a process that forks or takes signals.
//
// A child of fork that deletes a plotter it inherited with a page open, in
// the formats that paint or compress on threads of their own (png, pnm;
// sixel and kitty, which also send from a thread; pdf): it must not wait
// for threads that are not in it. The child ends the page on its own copy
// of the output, which must be what the parent writes; and the parent's
// output must be the one a run without the fork writes.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "file_helpers.h"
#include "vex.h"

namespace {

const std::string &dir() {
  static const std::string d = make_temp_dir("vexfork");
  return d;
}

// Enough long thin dashed lines that the bitmap formats paint them on
// their pool of threads, and enough page text that pdf compresses on its
// second thread.
void scene(Plotter *p) {
  vx_fspace_r(p, 0, 0, 100, 100);
  vx_linemod_r(p, "shortdashed");
  for (int line = 0; line < 3; ++line) {
    vx_fmove_r(p, 5, 10 + 30 * line);
    for (int i = 1; i <= 40000; ++i)
      vx_fcont_r(p, 5 + 90.0 * i / 40000, 10 + 30 * line + (i % 7) * 3.0);
    vx_endpath_r(p);
  }
  vx_flushpl_r(p);  // the terminals start their sender
}

Plotter *start(const char *format, FILE *out) {
  Plotter *p = vx_newpl_r(format, nullptr, out, stderr, nullptr);
  if (p != nullptr) {
    vx_openpl_r(p);
    scene(p);
  }
  return p;
}

std::string reference(const char *format) {
  const std::string path = dir() + "/reference." + format;
  FILE *out = std::fopen(path.c_str(), "wb");
  Plotter *p = start(format, out);
  EXPECT_NE(p, nullptr);
  if (p != nullptr) {
    EXPECT_EQ(vx_deletepl_r(p), 0);
  }
  std::fclose(out);
  return slurp(path);
}

// In the child: its output goes on in a file of its own, which begins with
// what the parent's output holds so far.
void write_on_own(FILE *out, const std::string &parent_path, const std::string &own_path) {
  const std::string so_far = slurp(parent_path);
  const int fd = open(own_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, so_far.data(), so_far.size()) != static_cast<ssize_t>(so_far.size()))
    _exit(3);
  dup2(fd, fileno(out));
  close(fd);
}

// Waits for the child at most `seconds`; -1 (the child killed) when it is
// still running then.
int wait_for(pid_t child, double seconds) {
  const timespec tick{0, 10'000'000};
  for (int i = 0; i < seconds * 100; ++i) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return status;
    nanosleep(&tick, nullptr);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

// The last picture of a terminal stream: the last sixel image, or the
// payload of the last kitty transfer (its keys differ while it is live).
std::string last_picture(const std::string &s, const std::string &format) {
  if (format == "sixel") {
    const std::size_t at = s.rfind("\033P");
    if (at == std::string::npos) return "";
    const std::size_t end = s.find("\033\\", at);
    return end == std::string::npos ? "" : s.substr(at, end + 2 - at);
  }
  std::size_t at = s.rfind("\033_Ga=T");
  std::string payload;
  while (at != std::string::npos && s.compare(at, 3, "\033_G") == 0) {
    const std::size_t semi = s.find(';', at), end = s.find("\033\\", at);
    if (semi == std::string::npos || end == std::string::npos || semi > end) break;
    payload += s.substr(semi + 1, end - semi - 1);
    at = end + 2;
  }
  return payload;
}

class Fork : public testing::TestWithParam<const char *> {};

TEST_P(Fork, AChildDeletesTheInheritedPlotterWithoutWaitingForThreads) {
  const std::string format = GetParam();
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  const std::string ref = reference(format.c_str());
  const std::string parent_path = dir() + "/parent." + format;
  const std::string child_path = dir() + "/child." + format;
  FILE *out = std::fopen(parent_path.c_str(), "wb");
  Plotter *p = start(format.c_str(), out);
  ASSERT_NE(p, nullptr);
  std::fflush(stderr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    write_on_own(out, parent_path, child_path);
    const int deleted = vx_deletepl_r(p);
    _exit(std::fclose(out) == 0 && deleted == 0 ? 0 : 1);
  }
  const int status = wait_for(child, 20);
  ASSERT_NE(status, -1) << "the child did not end its inherited " << format << " plotter";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(vx_deletepl_r(p), 0);
  std::fclose(out);
  const std::string mine = slurp(parent_path), its = slurp(child_path);
  if (format == "sixel" || format == "kitty") {
    // Live pictures come as the sender finds the time: the last is the page.
    EXPECT_FALSE(last_picture(ref, format).empty());
    EXPECT_EQ(last_picture(mine, format), last_picture(ref, format));
    EXPECT_EQ(last_picture(its, format), last_picture(ref, format));
  } else {
    EXPECT_TRUE(mine == ref) << "the parent's " << format << " differs";
    EXPECT_TRUE(its == ref) << "the child's " << format << " differs";
  }
}

INSTANTIATE_TEST_SUITE_P(ThreadedFormats, Fork,
                         testing::Values("png", "pnm", "sixel", "kitty", "pdf"));

void own_handler(int) {}

// The terminal formats catch SIGINT, SIGTERM and SIGHUP only while they
// write a picture: the program's own dispositions are back afterwards, and
// an ignored signal was never caught.
TEST(Signals, TheProgramsDispositionsAreBackAfterAPicture) {
  struct sigaction own {
  }, ignore{}, was[3];
  own.sa_handler = own_handler;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &own, &was[0]);
  sigaction(SIGTERM, &ignore, &was[1]);
  sigaction(SIGHUP, nullptr, &was[2]);
  for (const char *format : {"sixel", "kitty"}) {
    const std::string path = dir() + "/signals." + format;
    FILE *out = std::fopen(path.c_str(), "wb");
    Plotter *p = vx_newpl_r(format, nullptr, out, stderr, nullptr);
    ASSERT_NE(p, nullptr);
    vx_openpl_r(p);
    vx_fline_r(p, 0, 0, 1, 1);
    vx_flushpl_r(p);
    EXPECT_EQ(vx_deletepl_r(p), 0);
    std::fclose(out);
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, own_handler) << format;
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN) << format;
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, was[2].sa_handler) << format;
    EXPECT_NE(slurp(path).find("\033\\"), std::string::npos) << format;
  }
  sigaction(SIGINT, &was[0], nullptr);
  sigaction(SIGTERM, &was[1], nullptr);
}

std::atomic<int> interrupts{0};
void count_interrupt(int) { ++interrupts; }

// A large live kitty picture: many random lines on 1500x1500 pixels,
// flushed once the rate allows, so that it is sent while the page is open.
void live_picture(Plotter *p) {
  vx_openpl_r(p);
  vx_fspace_r(p, 0, 0, 1, 1);
  unsigned seed = 1;
  vx_fmove_r(p, 0.5, 0.5);
  for (int i = 0; i < 4000; ++i)
    vx_fcont_r(p, rand_r(&seed) / (RAND_MAX + 1.0), rand_r(&seed) / (RAND_MAX + 1.0));
  vx_endpath_r(p);
  const timespec rate{0, 250'000'000};
  nanosleep(&rate, nullptr);
  vx_flushpl_r(p);
}

// A program of its own handler for SIGINT goes on after it: the picture the
// signal cut is ended, and the page's last picture is sent whole in its
// place.
TEST(Signals, AProgramThatGoesOnAfterTheSignalGetsTheLastPictureWhole) {
  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "BITMAPSIZE", "1500x1500");
  const std::string ref_path = dir() + "/uncut.kitty";
  FILE *ref_out = std::fopen(ref_path.c_str(), "wb");
  Plotter *ref = vx_newpl_r("kitty", nullptr, ref_out, stderr, params);
  ASSERT_NE(ref, nullptr);
  live_picture(ref);
  EXPECT_EQ(vx_deletepl_r(ref), 0);
  std::fclose(ref_out);
  const std::string uncut = slurp(ref_path);

  struct sigaction own {
  }, was{};
  own.sa_handler = count_interrupt;
  sigaction(SIGINT, &own, &was);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // A slow reader: the picture blocks the drawing thread part of the way.
  std::string got;
  std::atomic<std::size_t> got_size{0};
  std::thread reader([&] {
    char buf[4096];
    const timespec pause{0, 1'000'000};
    for (ssize_t k; (k = read(ends[0], buf, sizeof buf)) > 0;) {
      got.append(buf, static_cast<std::size_t>(k));
      got_size = got.size();
      nanosleep(&pause, nullptr);
    }
  });
  const pthread_t drawing = pthread_self();
  std::thread interrupter([&] {
    while (got_size < 100000) std::this_thread::yield();
    pthread_kill(drawing, SIGINT);
  });
  FILE *out = fdopen(ends[1], "w");
  Plotter *p = vx_newpl_r("kitty", nullptr, out, stderr, params);
  ASSERT_NE(p, nullptr);
  live_picture(p);
  EXPECT_EQ(vx_deletepl_r(p), 0);
  std::fclose(out);
  interrupter.join();
  reader.join();
  sigaction(SIGINT, &was, nullptr);
  vx_deleteplparams(params);

  EXPECT_EQ(interrupts, 1);
  const std::string end = "\033\\\033_Gm=0,q=2;\033\\\033[?2026l";
  const std::size_t cut = got.find(end);
  ASSERT_NE(cut, std::string::npos) << "the cut picture was not ended";
  EXPECT_LT(cut, got.size() / 2) << "the picture was not cut";
  EXPECT_EQ(last_picture(got.substr(cut + end.size()), "kitty"), last_picture(uncut, "kitty"));
  EXPECT_EQ(got.substr(got.size() - 2), "\r\n");
}

}  // namespace
