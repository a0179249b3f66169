// A stand-in for libvex that records every call, so that tests can check
// exactly what the plotter routines of graph draw.
#ifndef GRAPHPLOT_FAKE_VEX_H
#define GRAPHPLOT_FAKE_VEX_H

#include <string>
#include <vector>

struct Call {
  std::string name;      // "fmove", "alabel", ...
  std::vector<double> a; // numeric arguments (justification letters too)
  std::string s;         // string argument, "(null)" for a null pointer
};

struct FakeVex {
  std::vector<Call> calls;
  bool wide_lines = false;         // answer to "WIDE_LINES"
  bool settable_background = true; // answer to "SETTABLE_BACKGROUND"
  double font_size_scale = 1.0;    // vx_ffontsize_r returns size * this
  double char_width = 0.5;         // label width = chars * size * this
  int open_result = 0;             // what vx_openpl_r returns
  int close_result = 0;            // what vx_closepl_r returns
};

extern FakeVex fake;

void fake_reset();
// The calls with this name, in order.
std::vector<Call> calls_named(const std::string &name);
// The calls in the order made, as one text line each ("fmove 1 2").
std::string call_log();

#endif
