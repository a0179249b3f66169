// layout.h: where everything of a graph but its data goes, for one view:
// the two axis scales, the frame, every tick with its label text and
// position, the grid lines, the title and the axis labels. The layout is
// a plain record computed once per view from the settings alone, so that
// it can be drawn again and inspected without drawing.
//
// Text is measured only by the device that draws it (its fonts decide the
// font size it grants and the widths), so the placements of the title and
// the axis labels say where they go in terms of that size and of the
// widest y tick label; the drawing resolves them.
#ifndef GRAPH_LAYOUT_H
#define GRAPH_LAYOUT_H

#include <string>
#include <vector>

#include "legend_layout.h"
#include "settings.h"

// Everything graph draws is expressed in a 4096 x 4096 device space.
constexpr double PLOT_SIZE = 4096.0;

// Scale kinds of an axis.
enum { AXIS_LINEAR = 0, AXIS_LOG10 = 1 };

// Kinds of tick spacing m x 10^p, by mantissa m.
typedef int SpacingKind;
enum {
  SPACING_ONE = 0,
  SPACING_TWO = 1,
  SPACING_FIVE = 2,
  SPACING_TWO_AND_A_HALF = 3,
  SPACING_OTHER = -2
};

// Room for any text print_tick_label writes.
constexpr int TICK_LABEL_SIZE = 64;

// The limits a figure is drawn for, in axis units (base-10 logarithms on
// a logarithmic axis), of the data as read (before transposition). A
// minimum above its maximum reverses the axis. Whatever else a drawing
// may override for one view goes here beside them.
struct View {
  double x_min = 0.0, x_max = 0.0, y_min = 0.0, y_max = 0.0;
  bool blank_canvas = false;  // blank the plot's surroundings first (a later graph of a page)
};

// What the layout needs to know of the device.
struct Device {
  bool wide_lines = false;  // lines wider than the default are drawn so
};

// Maps user coordinates of one axis to device coordinates.
struct Transform {
  double data_min;      // lower limit (base-10 logarithm on a log axis)
  double data_max;      // upper limit, same units
  double data_range;    // data_max - data_min, > 0 once set up
  int reversed;         // drawn from data_max to data_min
  double frac_min;      // start of the plot area, fraction of the display
  double frac_max;      // frac_min + frac_range
  double frac_range;    // extent of the plot area, fraction of the display
  double device_min;    // 0
  double device_max;    // 4096
  double device_range;  // 4096
};

// The scale of one axis. Tick k lies at user coordinate k * tick_spacing.
// Indices are 64-bit: a large offset with a small range (time stamps,
// Julian dates) puts the ticks far beyond the int range.
struct Axis {
  const char *font_name;  // borrowed; null: the plotter's default
  double font_size;       // fraction of the plot size
  const char *label;      // borrowed; null: none
  int scale_kind;         // AXIS_LINEAR or AXIS_LOG10
  double tick_spacing;
  long long min_tick_index, max_tick_index;
  int has_subticks;
  double subtick_spacing;
  long long min_subtick_index, max_subtick_index;
  int has_log_subsubticks;    // marks at 2..9 times each power of ten
  int user_subsubticks;       // log axis with a user-given spacing
  double subsubtick_spacing;  // that spacing, in data units
  double other_axis_at;       // where along this axis the other one stands
  double other_axis_at_far;   // its alternative position
  int use_far_position;
  int omit_ticks;
};

// What prepare_axis makes an Axis and its Transform from: one axis as
// drawn (after transposition), with its limits in order.
struct AxisPlan {
  double min = 0.0, max = 0.0;  // axis units
  double spacing = 0.0;         // 0: automatic
  const char *font_name = nullptr;
  double font_size = 0.0;
  const char *label = nullptr;
  double subsubtick_spacing = 0.0;  // a log axis's given spacing, data units
  bool user_subsubticks = false;
  bool round_to_next_tick = false;
  bool log = false;
  bool reversed = false;
  bool far_position = false;  // the other axis stands at this one's far end
  bool omit_ticks = false;
};

struct Segment {
  double x0, y0, x1, y1;
};

// A label of a tick, anchored at (x, y) with the justifications h, v.
struct TickLabel {
  std::string text;
  double x, y;
  int h, v;
};

// One tick, subtick or intermediate mark of a logarithmic axis.
struct TickMark {
  double value;   // axis units
  bool shown;     // within the limits (an intermediate mark outside is only a font change)
  bool labelled;  // `label` is drawn
  TickLabel label;
  bool grid;  // a dotted grid line across the plot
  Segment grid_line;
  int marks;  // segments in `mark`: on the opposite side first, then on the axis
  Segment mark[2];
};

// The marks of one axis, in the order they are drawn.
struct AxisMarks {
  bool ticks_drawn = false;  // ticks and subticks (not with omitted ticks or a log axis's
                             // given spacing)
  std::vector<TickMark> ticks, subticks;
  bool zero_line = false;  // a dotted line at zero
  Segment zero{};
  bool subsubticks_drawn = false;
  std::vector<TickMark> subsubticks;
  int labelled = 0;       // labels among all the marks
  bool measured = false;  // the widths of the labels count for the axis label (the y axis)
};

// Which line of text a placement is for: the rule of its anchor.
enum TextRole { ROLE_NONE, ROLE_TITLE, ROLE_X_LABEL, ROLE_Y_LABEL };

// Where a line of text goes, justified h, v, and turned by 90 degrees or
// not. Its anchor (text_anchor) follows from (x, y) and the gaps, the font
// size that the device grants and, for the y label, the width of the
// widest y tick label; the drawing then moves it onto the page if it
// would leave it.
struct TextPlacement {
  const char *text = nullptr;  // null: none
  const char *font_name = nullptr;
  double font_size = 0.0;  // device units, as asked
  int role = ROLE_NONE;
  double x = 0.0, y = 0.0;  // the title's base; an axis label's point on its axis line
  double gap = 0.0;         // from there: the frame's half line (title), the tick clearance
  double line = 0.0;        // the frame's half line beyond the x label's gap
  bool far = false;         // on the top or right side of its axis
  int h = 'c', v = 'c';
  bool turned = false;
};

// The anchor of a placement for the granted font size F and the width W
// of the widest y tick label.
void text_anchor(const TextPlacement &p, double F, double W, double *x, double *y);

// The frame's geometry in device units.
struct FrameGeometry {
  double P;       // plot size: the smaller side of the plot area
  double h;       // half the frame line width
  double T;       // signed tick size, fraction of P
  double c;       // clearance between an axis line and its tick labels
  double L;       // tick vector from a bottom or left line
  double xa, xb;  // abscissa of the y axis, and of the opposite side
  double ya, yb;  // height of the x axis, and of the opposite side
  bool x_axis_at_top;
  bool y_axis_at_right;
  double left, bottom, right, top;  // the plot area
};

// The legend, when graph draws one, is here with the frame.
struct Layout {
  Transform x_trans, y_trans;  // horizontal and vertical
  Axis x_axis, y_axis;
  int grid_style;
  int clip_mode;
  double tick_size, subtick_size;  // fractions of the plot size
  double frame_line_width;         // fraction of 4096; negative: plotter default
  const char *frame_color;         // borrowed
  double blankout_fraction;        // of the plot area
  FrameGeometry frame;
  AxisMarks x_marks, y_marks;
  TextPlacement title, x_label, y_label;
  LegendLayout legend;
};

// The layout of a graph for a view. Reports limits that had to be
// separated and spacings that are disregarded; ends the program on limits
// or spacings that cannot be drawn.
Layout lay_out(const GraphSettings &settings, const View &view, const Device &device);

// While one of these lives, lay_out reports nothing (trial layouts, which
// are followed by the one that is drawn).
struct QuietLayout {
  QuietLayout();
  ~QuietLayout();
  QuietLayout(const QuietLayout &) = delete;
  QuietLayout &operator=(const QuietLayout &) = delete;
};
bool layout_is_quiet();

// The ticks, subticks and intermediate marks of one axis of a layout whose
// scales and frame are set (layout_ticks.cc).
void lay_out_ticks(Layout *layout, bool horizontal);

// Sets up an axis and its transform from a plan (plot area aside).
void prepare_axis(Axis *axis, Transform *trans, const AxisPlan &plan);
void scale1(double min, double max, double *spacing, int *kind);
int spacing_type(double spacing);

// The three mappings of a Transform to device coordinates.
// Data mapping of a user coordinate (respects `reversed`).
double map_data(const Transform *trans, double v);
// Area mapping of a fraction of the plot area (0 = left/bottom, 1 = right/top).
double map_area(const Transform *trans, double f);
// Edge mapping of a user coordinate (ignores `reversed`): axis positions.
double map_edge(const Transform *trans, double v);
// The smaller side of the plot area, in device units.
double plot_size(const Layout &layout);

// Writes the label of a tick at `value` (data units: 10^v on a log axis)
// into labelbuf, which holds at least TICK_LABEL_SIZE bytes.
void print_tick_label(char *labelbuf, const Axis *axis, const Transform *transform, double value);

#endif
