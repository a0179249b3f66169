// A recording stand-in for libvex, for the unit tests of the programs that
// draw through it (graph's plotter routines, plot's interpreter). Every
// drawing and attribute call of vex.h is recorded, once as a Call and once
// as a text line ("fcont 1 2", "label \"text\""); the few calls that
// answer something take their answers from `fake`.
#ifndef VEX_TEST_FAKE_VEX_H
#define VEX_TEST_FAKE_VEX_H

#include <string>
#include <vector>

#include "vex.h"

struct Call {
  std::string name;       // "fmove", "alabel", ...
  std::vector<double> a;  // numeric arguments (justification letters too)
  std::string s;          // string argument, "(null)" for a null pointer
};

struct FakeVex {
  std::vector<Call> calls;
  bool wide_lines = false;          // answer to "WIDE_LINES"
  bool settable_background = true;  // answer to "SETTABLE_BACKGROUND"
  double font_size_scale = 1.0;     // vx_ffontsize_r returns size * this
  double char_width = 0.5;          // label width = chars * size * this
  int open_result = 0;              // what vx_openpl_r returns
  int close_result = 0;             // what vx_closepl_r returns
  // What vx_fpagebox_r answers: the page's corners and a unit in points.
  double page_box[4] = {0, 0, 4096, 4096};
  double page_unit = 612.0 / 4096;
};

extern FakeVex fake;

// The recorded calls as text lines: numbers as "%g" prints them, a string
// argument quoted after them when it is not null.
extern std::string vex_calls;

void fake_reset();
// The calls with this name, in order.
std::vector<Call> calls_named(const std::string &name);
// The calls in the order made, as one text line each ("fmove 1 2"), with
// a string argument only when it is not empty.
std::string call_log();

// Records one call; used by the generated definitions too. A call with a
// string argument is recorded with fake_record_text, even when it is null.
int fake_record(const char *name, std::vector<double> a = {});
int fake_record_text(const char *name, std::vector<double> a, const char *text);

#endif
