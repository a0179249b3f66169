// The "meta" output: the exact bytes written for library calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "drivers/registry.h"
#include "vex.h"

namespace {

// What one run left behind: the plotter's output, its messages and the result of vx_deletepl_r.
struct Output {
  std::string bytes;
  std::string errors;
  int deleted = 0;
};

// Runs `draw` on a fresh "meta" plotter and returns what it wrote.
Output run_meta(bool portable, const std::function<void(Plotter *)> &draw) {
  FILE *out = std::tmpfile(), *err = std::tmpfile();
  PlotterParams *params = vx_newplparams();
  if (portable) vx_setplparam(params, "META_PORTABLE", "yes");
  Plotter *p = vx_newpl_r("meta", nullptr, out, err, params);
  // The parameters are freed before anything is drawn, so the plotter may not depend on them after
  // it is made.
  vx_deleteplparams(params);
  Output o;
  if (p == nullptr) return o;
  draw(p);
  // The plotter has to be deleted before the files are read, since deletion closes a page that is
  // still open and so can write more. The streams stay open for the caller.
  o.deleted = vx_deletepl_r(p);
  auto slurp = [](FILE *f) {
    std::string s;
    std::rewind(f);
    // The character is held in an int so that a data byte 0xFF is not taken for the end of the
    // file.
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    std::fclose(f);
    return s;
  };
  o.bytes = slurp(out);
  o.errors = slurp(err);
  return o;
}

// Gives the bytes in the machine's own order, as the binary format writes them. The explicit
// length keeps zero bytes, which would otherwise end the string.
std::string i32(int v) { return std::string(reinterpret_cast<const char *>(&v), 4); }
std::string f32(float v) { return std::string(reinterpret_cast<const char *>(&v), 4); }

TEST(Meta, BinaryPageWithSpaceMoveAndCont) {
  Output o = run_meta(false, [](Plotter *p) {
    vx_openpl_r(p);
    vx_fspace_r(p, 0, 0, 4096, 4096);
    vx_fmove_r(p, 0.1, -2);
    vx_fcont_r(p, 100.5, 3e7);
    vx_closepl_r(p);
  });
  std::string want = "#PLOT 1\no*" + f32(0) + f32(0) + f32(4096) + f32(4096) + "$" + f32(0.1f) +
                     f32(-2) + ")" + f32(100.5f) + f32(3e7f) + "x";
  EXPECT_EQ(o.bytes, want);
  EXPECT_EQ(o.deleted, 0);
  EXPECT_EQ(o.errors, "");
}

TEST(Meta, PortableEncodingReadsBackAsTheSameFloats) {
  // 0.1 and 1/3 have no exact binary form, -3.4e38 is near the limit of a float, and 16777217 is
  // 2^24 + 1, which a float rounds to 16777216.
  const double values[] = {0.1, -2.5, 1.0 / 3, 123456.789, 1e-7, -3.4e38, 16777217};
  Output o = run_meta(true, [&](Plotter *p) {
    vx_openpl_r(p);
    for (double v : values) vx_fmove_r(p, v, -v);
    vx_closepl_r(p);
  });
  ASSERT_EQ(o.bytes.rfind("#PLOT 2\no\n", 0), 0u) << o.bytes;
  const char *s = o.bytes.c_str() + std::strlen("#PLOT 2\no\n");
  for (double v : values) {
    float x, y;
    int n = 0;
    // The %n conversion stores how many characters were read but is not counted in the result, so
    // two is a full match. The newline before it skips the line end, leaving s at the next
    // command.
    ASSERT_EQ(std::sscanf(s, "$ %f %f\n%n", &x, &y, &n), 2) << s;
    EXPECT_EQ(x, static_cast<float>(v));
    EXPECT_EQ(y, static_cast<float>(-v));
    s += n;
  }
  EXPECT_STREQ(s, "x\n");
}

// Integer forms write the integer-argument commands, which keep values
// beyond single precision exactly; strings end at a newline.
TEST(Meta, IntegerFormsStringsAndDashes) {
  Output bin = run_meta(false, [](Plotter *p) {
    vx_openpl_r(p);
    vx_cont_r(p, 16777217, -2);
    int dashes[2] = {3, 5};
    vx_linedash_r(p, 2, dashes, 1);
    // The newline inside the label is written as a space, because a real one would end the string
    // early.
    vx_alabel_r(p, 'c', 't', "a\nb");
    // The name is resolved to three colour components of 16 bits, so red becomes 0xFFFF, 0, 0.
    vx_pencolorname_r(p, "red");
    vx_closepl_r(p);
  });
  EXPECT_EQ(bin.bytes, "#PLOT 1\no" + std::string("n") + i32(16777217) + i32(-2) + "d" + i32(2) +
                           i32(3) + i32(5) + i32(1) + "Tcta b\n" + "-" + i32(0xFFFF) + i32(0) +
                           i32(0) + "x");

  Output text = run_meta(true, [](Plotter *p) {
    vx_openpl_r(p);
    vx_cont_r(p, 16777217, -2);
    double d[3] = {0.5, 1, 2};
    vx_flinedash_r(p, 3, d, 0);
    // An empty pattern may come with a null array; the count 0 and the offset are still written.
    vx_flinedash_r(p, 0, nullptr, 0);
    vx_fontname_r(p, "Times-Roman");
    vx_fmarker_r(p, 1, 2, 5, 0.25);
    vx_savestate_r(p);
    vx_restorestate_r(p);
    vx_endpath_r(p);
    vx_closepl_r(p);
  });
  EXPECT_EQ(text.bytes,
            "#PLOT 2\no\nn 16777217 -2\nw 3 0.5 1 2 0\nw 0 0\nFTimes-Roman\n! 1 2 5 0.25\n"
            "U\nO\nE\nx\n");
}

// Direct drawing ends an open path at a flush, so the metafile records an
// endpath for it: before the next command that the open path would reach
// in the replay, and not at all when that command ends the path anyway.
TEST(Meta, AFlushInsideAnOpenPathIsRecordedAsItsEnd) {
  Output o = run_meta(true, [](Plotter *p) {
    vx_openpl_r(p);
    vx_flushpl_r(p);  // nothing drawn yet
    vx_fmove_r(p, 0, 0);
    vx_flushpl_r(p);  // a move begins no path
    vx_fcont_r(p, 1, 0);
    vx_flushpl_r(p);
    vx_flushpl_r(p);
    vx_fbezier2_r(p, 0, 0, 1, 1, 2, 0);  // E first
    vx_endpath_r(p);
    vx_flushpl_r(p);
    vx_fcont_r(p, 2, 2);  // no E: the path was ended
    vx_flushpl_r(p);
    vx_fontname_r(p, "Times-Roman");  // leaves the path alone
    vx_ftextangle_r(p, 10);
    vx_fcont_r(p, 3, 3);  // E first
    vx_endsubpath_r(p);
    vx_fmove_r(p, 5, 5);  // a compound path stays open across the move
    vx_flushpl_r(p);
    vx_fcont_r(p, 3, 3);  // E first
    vx_endsubpath_r(p);
    vx_flushpl_r(p);
    vx_fmove_r(p, 4, 4);  // E first: the move would have kept the path
    vx_fcont_r(p, 3, 3);
    vx_flushpl_r(p);
    vx_fmove_r(p, 4, 4);  // no E: a move ends a simple path
    vx_fcont_r(p, 3, 3);
    vx_flushpl_r(p);
    vx_label_r(p, "a");  // no E before a label, an attribute or a shape
    vx_fcont_r(p, 3, 3);
    vx_flushpl_r(p);
    vx_filltype_r(p, 1);
    vx_fcont_r(p, 3, 3);
    vx_flushpl_r(p);
    vx_fbox_r(p, 0, 0, 1, 1);
    vx_fcont_r(p, 3, 3);
    vx_flushpl_r(p);
    vx_closepath_r(p);  // E first
    vx_fcont_r(p, 3, 3);
    vx_flushpl_r(p);
    vx_closepl_r(p);
    vx_openpl_r(p);  // a new page has no path
    vx_fcont_r(p, 3, 3);
    vx_closepl_r(p);
  });
  EXPECT_EQ(o.bytes,
            "#PLOT 2\no\n$ 0 0\n) 1 0\nE\n` 0 0 1 1 2 0\nE\n) 2 2\nFTimes-Roman\n( 10\nE\n"
            ") 3 3\n]\n$ 5 5\nE\n) 3 3\n]\nE\n$ 4 4\n) 3 3\n$ 4 4\n) 3 3\nta\n) 3 3\nL 1\n"
            ") 3 3\n3 0 0 1 1\n) 3 3\nE\nk\n) 3 3\nx\no\n) 3 3\nx\n");
}

TEST(Meta, HeaderOncePerOutputAndOnePageCommandPair) {
  Output o = run_meta(false, [](Plotter *p) {
    vx_openpl_r(p);
    vx_erase_r(p);
    vx_closepl_r(p);
    vx_openpl_r(p);
    vx_closepl_r(p);
  });
  // The header comes before the first page only. The first page is open, erase, close and the
  // second is open, close.
  EXPECT_EQ(o.bytes, "#PLOT 1\noexox");
}

// Calls without an open page, bad arguments and unknown names are refused
// with a message and a negative result; nothing is written for them.
TEST(Meta, RefusedCallsWriteNothing) {
  Output o = run_meta(false, [](Plotter *p) {
    // These three calls come before any page is open. The ones after vx_openpl_r fail for other
    // reasons: a page already open, a value that is not a number, a space of no width, a singular
    // matrix, a negative count and no saved state to restore.
    EXPECT_LT(vx_fcont_r(p, 1, 1), 0);
    EXPECT_LT(vx_fontname_r(p, "x"), 0);
    EXPECT_LT(vx_closepl_r(p), 0);
    vx_openpl_r(p);
    EXPECT_LT(vx_openpl_r(p), 0);
    EXPECT_LT(vx_fmove_r(p, NAN, 0), 0);
    EXPECT_LT(vx_fspace_r(p, 0, 0, 0, 1), 0);
    EXPECT_LT(vx_fconcat_r(p, 0, 0, 0, 0, 1, 1), 0);
    EXPECT_LT(vx_flinedash_r(p, -1, nullptr, 0), 0);
    EXPECT_LT(vx_restorestate_r(p), 0);
  });
  // deletepl closes the page that was left open.
  EXPECT_EQ(o.bytes, "#PLOT 1\nox");
  EXPECT_NE(o.errors.find("vx_fcont_r was called with no page open"), std::string::npos);
  EXPECT_NE(o.errors.find("not a finite number"), std::string::npos);
  EXPECT_NE(o.errors.find("restorestate"), std::string::npos);
}

TEST(Meta, UnknownFormatsAreRefused) {
  FILE *err = std::tmpfile();
  EXPECT_EQ(vx_newpl_r("nonesuch", nullptr, stdout, err, nullptr), nullptr);
  EXPECT_EQ(vx_newpl_r(nullptr, nullptr, stdout, err, nullptr), nullptr);
  // The calling program reports the failure; the library adds nothing.
  EXPECT_EQ(std::ftell(err), 0);
  std::fclose(err);
  // Format names match in any letter case, and the error stream may be null. No page is opened on
  // this plotter.
  Plotter *p = vx_newpl_r("META", nullptr, stdout, nullptr, nullptr);
  ASSERT_NE(p, nullptr);
  // A known capability answers 1 here, while an unknown name gives a negative result, so callers
  // can tell it from a plain no.
  EXPECT_EQ(vx_havecap_r(p, "WIDE_LINES"), 1);
  EXPECT_LT(vx_havecap_r(p, "NO_SUCH_CAP"), 0);
  EXPECT_EQ(vx_deletepl_r(p), 0);
}

TEST(Meta, WriteFailureIsReported) {
  // Writes to this device fail for lack of space. The few bytes written here fit in the stream's
  // buffer, so the failure can stay hidden until closing the page flushes them.
  FILE *full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  Plotter *p = vx_newpl_r("meta", nullptr, full, nullptr, nullptr);
  vx_openpl_r(p);
  vx_fcont_r(p, 1, 2);
  EXPECT_LT(vx_closepl_r(p), 0);
  // The failure is remembered: deleting the plotter reports it too, even though the page is
  // already closed.
  EXPECT_LT(vx_deletepl_r(p), 0);
  std::fclose(full);
}

}  // namespace
