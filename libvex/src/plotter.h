// The Plotter: one output stream in one format, its page lifecycle, the
// drawing-state stack and the path being built.
#ifndef VEX_PLOTTER_H
#define VEX_PLOTTER_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "drivers/driver.h"
#include "params.h"
#include "path.h"
#include "simplify.h"
#include "state.h"
#include "text/utf8.h"

struct vx_plotter;

namespace vx {

struct FormatEntry;
struct OutputOps;
struct MetaWriter;  // drivers/meta.h

// A message that a plotter has given, and how often: after the first few
// identical ones the rest are only counted, so that a stream of refused
// calls cannot bury everything else on the error stream.
struct MessageKind {
  const char *format;
  long long count;
  std::string text;  // the message as printed
};

// Creates a plotter for a format entry (vx_newpl_r after the name lookup;
// tests use it with a format of their own).
struct vx_plotter *new_plotter(const FormatEntry *f, std::FILE *out, std::FILE *err,
                               const vx_plotter_params *params);

}  // namespace vx

struct vx_plotter {
  const vx::FormatEntry *format = nullptr;
  std::FILE *out = nullptr;
  std::FILE *err = nullptr;
  vx_plotter_params params;  // validated copy

  // Exactly one of these is in use: the metafile writer, or a driver.
  std::unique_ptr<vx::MetaWriter> meta;
  const vx::DriverOps *ops = nullptr;
  void *dev = nullptr;
  const vx::OutputOps *output = nullptr;  // where page events go (output.h)

  bool page_open = false;
  bool failed = false;            // output was lost or memory ran out: every call returns <0
  int pages = 0;                  // pages begun so far
  bool warned_nonfinite = false;  // a call with NaN or infinity was reported
  bool warned_overflow = false;   // a shape off every device scale was reported
  mutable std::vector<vx::MessageKind> messages;  // counted by report()
  std::vector<std::string> missing_fonts;         // native fonts reported as not loadable
  bool emulate_color = false;
  int max_line_length = 500;
  bool max_line_length_set = false;  // MAX_LINE_LENGTH was given by the caller
  const char *default_font = "HersheySerif";
  vx::TextEncoding text_encoding = vx::TextEncoding::automatic;  // TEXT_ENCODING

  vx::DrawState st;
  std::vector<vx::DrawState> saved;  // the state stack, innermost last

  // The device side (drivers only): the page and the map from the unit
  // square of the drawing area to device units.
  vx::PageSetup page;
  vx::Affine ndc_to_device;
  double display_side = 1;  // device units of the drawing area's side
  // The product of the state's user map and ndc_to_device, which every
  // point of a path needs: kept until either changes (see
  // vx::transformation_changed).
  mutable vx::Affine to_device;
  mutable bool to_device_valid = false;

  // The path being built, in device coordinates, and the number of points
  // in it (for MAX_LINE_LENGTH).
  vx::Path path;
  vx::Path scratch;  // a shape placed for painting (markers), reused
  int run_points = 0;
  bool need_move = true;     // the next line starts a subpath at the current point
  bool compound = false;     // endsubpath was called: a move keeps the path
  bool filled_path = false;  // the path was begun with a fill level set
  bool open_shown = false;   // the device has been shown the open path

  // Long polylines (see simplify.h): the tolerance of the format, in device
  // units (0 when the format or SIMPLIFY keeps every point), and the
  // polyline of the current subpath. Up to the threshold its pieces of
  // MAX_LINE_LENGTH are held, so that a short polyline is painted exactly
  // as given when it ends; beyond it, its points go through the simplifier,
  // or, when it is dashed, the core dashes each piece and simplifies the
  // dashes (so that the dash pattern falls where it always did).
  enum class LineState : std::uint8_t { counting, simplifying, as_given };
  double simplify_tolerance = 0;
  double simplify_grid = 0;  // the step of the coordinates the format writes
  LineState line_state = LineState::counting;
  long long line_points = 0;   // points of the polyline so far
  std::vector<vx::Path> held;  // its pieces cut but not yet painted
  vx::LineSimplifier simplifier;
  vx::SimplifyLimits simplify_limits;          // of the polyline's style
  bool simplifier_open = false;                // a run of lines is going through it
  bool dash_first = false;                     // the path is painted as simplified dashes
  bool path_simplified = false;                // `path` holds a simplified polyline
  std::size_t subpath_op = 0, subpath_pt = 0;  // where the polyline begins in `path`
  bool in_figure = false;                      // between vx_beginfigure_r and vx_endfigure_r
};

#endif
