// A stand-in for the plotter library that records every call made to it,
// one line per call, so that tests can see exactly what the interpreter
// replays.
#include "fake_vex.h"

#include <cstdio>
#include <string>

// Defines the vx_ drawing calls so that each one appends a line to this string and draws nothing.
// The plotter argument is ignored, so calls on different plotters land in one common log, in the
// order they were made. Nearly every function hands its name and arguments to record;
// vx_flinedash_r writes its own line because its number of values varies. Nothing here empties the
// log, so a test that wants a fresh one must clear it first.
std::string vex_calls;

namespace {

// Builds the line from the name, each number after a space, and the text in quotes. A null text
// leaves the quotes out, so a null label gives a bare "label" while an empty one gives label "".
// Text is copied without escaping, so a quote or newline inside it appears as it is. %g keeps six
// significant digits: 1234567 is logged as 1.23457e+06, and values that differ only beyond that
// look alike.
void record(const char *name, std::initializer_list<double> args, const char *text = nullptr) {
  char buf[64];
  vex_calls += name;
  for (double a : args) {
    std::snprintf(buf, sizeof buf, " %g", a);
    vex_calls += buf;
  }
  if (text) {
    vex_calls += " \"";
    vex_calls += text;
    vex_calls += "\"";
  }
  vex_calls += "\n";
}

}  // namespace

extern "C" {

// The result is 0 here as in the other calls, which a check for a negative result takes as
// success.
int vx_openpl_r(Plotter *) {
  record("openpl", {});
  return 0;
}

int vx_closepl_r(Plotter *) {
  record("closepl", {});
  return 0;
}

int vx_erase_r(Plotter *) {
  record("erase", {});
  return 0;
}

int vx_endpath_r(Plotter *) {
  record("endpath", {});
  return 0;
}

int vx_endsubpath_r(Plotter *) {
  record("endsubpath", {});
  return 0;
}

int vx_closepath_r(Plotter *) {
  record("closepath", {});
  return 0;
}

// No state is kept, so a restore without a matching save is logged like any other call.
int vx_savestate_r(Plotter *) {
  record("savestate", {});
  return 0;
}

int vx_restorestate_r(Plotter *) {
  record("restorestate", {});
  return 0;
}

int vx_fmove_r(Plotter *, double a0, double a1) {
  record("fmove", {a0, a1});
  return 0;
}

// The offsets are logged as given. There is no current position to add them to, so a relative call
// stays distinguishable from its absolute form by both its name and its numbers.
int vx_fmoverel_r(Plotter *, double a0, double a1) {
  record("fmoverel", {a0, a1});
  return 0;
}

int vx_fcont_r(Plotter *, double a0, double a1) {
  record("fcont", {a0, a1});
  return 0;
}

int vx_fcontrel_r(Plotter *, double a0, double a1) {
  record("fcontrel", {a0, a1});
  return 0;
}

int vx_fpoint_r(Plotter *, double a0, double a1) {
  record("fpoint", {a0, a1});
  return 0;
}

int vx_fpointrel_r(Plotter *, double a0, double a1) {
  record("fpointrel", {a0, a1});
  return 0;
}

// Transformations are not applied to later calls: after a scale by 2, a move to 1 1 is still
// logged as "fmove 1 1".
int vx_fscale_r(Plotter *, double a0, double a1) {
  record("fscale", {a0, a1});
  return 0;
}

int vx_ftranslate_r(Plotter *, double a0, double a1) {
  record("ftranslate", {a0, a1});
  return 0;
}

int vx_frotate_r(Plotter *, double a0) {
  record("frotate", {a0});
  return 0;
}

int vx_flinewidth_r(Plotter *, double a0) {
  record("flinewidth", {a0});
  return 0;
}

int vx_fmiterlimit_r(Plotter *, double a0) {
  record("fmiterlimit", {a0});
  return 0;
}

// The result is 0 whatever angle is passed, so a caller that computes with it works with zero.
double vx_ftextangle_r(Plotter *, double a0) {
  record("ftextangle", {a0});
  return 0;
}

double vx_ffontsize_r(Plotter *, double a0) {
  record("ffontsize", {a0});
  return 0;
}

int vx_fline_r(Plotter *, double a0, double a1, double a2, double a3) {
  record("fline", {a0, a1, a2, a3});
  return 0;
}

int vx_flinerel_r(Plotter *, double a0, double a1, double a2, double a3) {
  record("flinerel", {a0, a1, a2, a3});
  return 0;
}

int vx_fbox_r(Plotter *, double a0, double a1, double a2, double a3) {
  record("fbox", {a0, a1, a2, a3});
  return 0;
}

int vx_fboxrel_r(Plotter *, double a0, double a1, double a2, double a3) {
  record("fboxrel", {a0, a1, a2, a3});
  return 0;
}

// The four numbers keep the order of the parameters, so swapped corners show up in the log.
int vx_fspace_r(Plotter *, double a0, double a1, double a2, double a3) {
  record("fspace", {a0, a1, a2, a3});
  return 0;
}

int vx_fcircle_r(Plotter *, double a0, double a1, double a2) {
  record("fcircle", {a0, a1, a2});
  return 0;
}

int vx_fcirclerel_r(Plotter *, double a0, double a1, double a2) {
  record("fcirclerel", {a0, a1, a2});
  return 0;
}

int vx_fellipse_r(Plotter *, double a0, double a1, double a2, double a3, double a4) {
  record("fellipse", {a0, a1, a2, a3, a4});
  return 0;
}

int vx_fellipserel_r(Plotter *, double a0, double a1, double a2, double a3, double a4) {
  record("fellipserel", {a0, a1, a2, a3, a4});
  return 0;
}

// Six plain numbers look the same for arcs, curves and matrices; the name at the start of the line
// is what tells them apart.
int vx_farc_r(Plotter *, double a0, double a1, double a2, double a3, double a4, double a5) {
  record("farc", {a0, a1, a2, a3, a4, a5});
  return 0;
}

int vx_farcrel_r(Plotter *, double a0, double a1, double a2, double a3, double a4, double a5) {
  record("farcrel", {a0, a1, a2, a3, a4, a5});
  return 0;
}

int vx_fellarc_r(Plotter *, double a0, double a1, double a2, double a3, double a4, double a5) {
  record("fellarc", {a0, a1, a2, a3, a4, a5});
  return 0;
}

int vx_fellarcrel_r(Plotter *, double a0, double a1, double a2, double a3, double a4, double a5) {
  record("fellarcrel", {a0, a1, a2, a3, a4, a5});
  return 0;
}

int vx_fbezier2_r(Plotter *, double a0, double a1, double a2, double a3, double a4, double a5) {
  record("fbezier2", {a0, a1, a2, a3, a4, a5});
  return 0;
}

int vx_fbezier2rel_r(Plotter *, double a0, double a1, double a2, double a3, double a4, double a5) {
  record("fbezier2rel", {a0, a1, a2, a3, a4, a5});
  return 0;
}

int vx_fspace2_r(Plotter *, double a0, double a1, double a2, double a3, double a4, double a5) {
  record("fspace2", {a0, a1, a2, a3, a4, a5});
  return 0;
}

// The matrix is logged under its own name and is not multiplied into anything, so fconcat and
// fsetmatrix differ here in name alone.
int vx_fconcat_r(Plotter *, double a0, double a1, double a2, double a3, double a4, double a5) {
  record("fconcat", {a0, a1, a2, a3, a4, a5});
  return 0;
}

int vx_fsetmatrix_r(Plotter *, double a0, double a1, double a2, double a3, double a4, double a5) {
  record("fsetmatrix", {a0, a1, a2, a3, a4, a5});
  return 0;
}

int vx_fbezier3_r(Plotter *, double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7) {
  record("fbezier3", {a0, a1, a2, a3, a4, a5, a6, a7});
  return 0;
}

int vx_fbezier3rel_r(Plotter *, double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7) {
  record("fbezier3rel", {a0, a1, a2, a3, a4, a5, a6, a7});
  return 0;
}

// The integer is converted explicitly because a braced list of doubles does not accept a narrowing
// from an int variable. %g prints it without a decimal point, so type 4 reads as 4.
int vx_fmarker_r(Plotter *, double a0, double a1, int a2, double a3) {
  record("fmarker", {a0, a1, double(a2), a3});
  return 0;
}

int vx_fmarkerrel_r(Plotter *, double a0, double a1, int a2, double a3) {
  record("fmarkerrel", {a0, a1, double(a2), a3});
  return 0;
}

// Components up to 65535 have five digits and so print exactly under %g.
int vx_pencolor_r(Plotter *, int a0, int a1, int a2) {
  record("pencolor", {double(a0), double(a1), double(a2)});
  return 0;
}

int vx_color_r(Plotter *, int a0, int a1, int a2) {
  record("color", {double(a0), double(a1), double(a2)});
  return 0;
}

int vx_fillcolor_r(Plotter *, int a0, int a1, int a2) {
  record("fillcolor", {double(a0), double(a1), double(a2)});
  return 0;
}

int vx_bgcolor_r(Plotter *, int a0, int a1, int a2) {
  record("bgcolor", {double(a0), double(a1), double(a2)});
  return 0;
}

int vx_filltype_r(Plotter *, int a0) {
  record("filltype", {double(a0)});
  return 0;
}

int vx_pentype_r(Plotter *, int a0) {
  record("pentype", {double(a0)});
  return 0;
}

int vx_orientation_r(Plotter *, int a0) {
  record("orientation", {double(a0)});
  return 0;
}

// The two alignment characters arrive as ints and are logged as character codes: 'c', 'c' and the
// text hi give alabel 99 99 "hi" in ASCII.
int vx_alabel_r(Plotter *, int a0, int a1, const char *a2) {
  record("alabel", {double(a0), double(a1)}, a2);
  return 0;
}

int vx_label_r(Plotter *, const char *a0) {
  record("label", {}, a0);
  return 0;
}

int vx_linemod_r(Plotter *, const char *a0) {
  record("linemod", {}, a0);
  return 0;
}

int vx_fillmod_r(Plotter *, const char *a0) {
  record("fillmod", {}, a0);
  return 0;
}

int vx_joinmod_r(Plotter *, const char *a0) {
  record("joinmod", {}, a0);
  return 0;
}

int vx_capmod_r(Plotter *, const char *a0) {
  record("capmod", {}, a0);
  return 0;
}

int vx_pencolorname_r(Plotter *, const char *a0) {
  record("pencolorname", {}, a0);
  return 0;
}

int vx_bgcolorname_r(Plotter *, const char *a0) {
  record("bgcolorname", {}, a0);
  return 0;
}

// Returns 0 in place of a font size, so no size can be learned from this call.
double vx_fontname_r(Plotter *, const char *a0) {
  record("fontname", {}, a0);
  return 0;
}

// Logs the count, then the dashes, then the offset: two dashes 3 and 1 with offset 0 give
// "flinedash 2 3 1 0". A null array is marked in the name and its elements are not read, so a
// count of 2 then gives "flinedash(no array) 2 0".
int vx_flinedash_r(Plotter *, int n, const double *dashes, double offset) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %d", dashes ? "flinedash" : "flinedash(no array)", n);
  vex_calls += buf;
  for (int i = 0; dashes && i < n; ++i) {
    // The dashes are formatted one at a time, so the buffer holds a single number however long the
    // array is.
    std::snprintf(buf, sizeof buf, " %g", dashes[i]);
    vex_calls += buf;
  }
  std::snprintf(buf, sizeof buf, " %g\n", offset);
  vex_calls += buf;
  return 0;
}

}  // extern "C"
