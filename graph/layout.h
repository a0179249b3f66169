// layout.h: where everything of a graph but its data goes, for one view:
// the two axis scales, the frame, every tick with its label text and
// position, the grid lines, the title and the axis labels. The layout is
// a plain record computed once per view from the settings alone, so that
// it can be drawn again and inspected without drawing.
//
// Text is measured by the device that draws it (its fonts decide the
// widths), through a TextMeasure that asks without drawing: the layout uses
// it for what depends on widths (which ticks of a crowded axis carry a
// label, the step of a time axis, room for the y labels, the text at an
// axis's end). The placements of the title and the axis labels say where
// they go in terms of the font size the device grants and of the widest y
// tick label; the drawing resolves them.
#ifndef GRAPH_LAYOUT_H
#define GRAPH_LAYOUT_H

#include <functional>
#include <string>
#include <vector>

#include "legend_layout.h"
#include "settings.h"

class time_zone;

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

// The extent of a line of text across its baseline, in ems: what stands
// above the baseline (capitals, accents, superscripts) and below it, and
// the cap height that vertical justification aligns with.
constexpr double TEXT_ABOVE = 0.9, TEXT_BELOW = 0.25, TEXT_CAP = 0.72;
// Room between neighbouring tick labels, in ems, beyond their widths
// (whose side bearings part them already): none, so that an axis whose
// labels keep apart stays as it was. Time labels, being words, want more.
constexpr double LABEL_GAP = 0.0, TIME_LABEL_GAP = 0.6;
// Neighbouring labels on a vertical axis stand at least this many ems
// apart; also the step by which an axis label moves out of the way.
constexpr double LABEL_LINE = 1.2;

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
  // For a style that fits the frame to its text: the whole page in graph
  // units, the points in a graph unit at the page's real size, and the
  // width of a label in a font and size (graph units) as the device draws
  // it.
  double page_x0 = 0.0, page_y0 = 0.0, page_x1 = PLOT_SIZE, page_y1 = PLOT_SIZE;
  double unit_pt = 0.0;  // 0: not known
  std::function<double(const char *font, double size, const char *text)> label_width;
};

// The width, in device units, that a line of text has in a font (null: the
// device's default) at a size, as the device will draw it. Asking draws
// and writes nothing.
class TextMeasure {
 public:
  virtual double width(const char *font_name, double size, const char *text) const = 0;

 protected:
  ~TextMeasure() = default;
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
  bool time;              // a time axis: seconds since 1970, on calendar ticks
  const time_zone *zone;  // of a time axis; null: UTC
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
  bool time = false;
  const time_zone *zone = nullptr;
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
  // What the labels say (layout_labels.cc): a numeric axis labels every
  // n-th tick (1 unless the labels would overlap); a time axis has its
  // step; the tick labels are drawn at this part of the axis's font size
  // (less than 1 only for y labels the page has no room for).
  long long every = 1;
  std::string step;  // of a time axis, e.g. "6 h"
  double label_scale = 1.0;
  // The offset (numeric axis) or the part common to every label (time
  // axis), written once at the axis's end; no text: none.
  TickLabel end{};
  double end_width = 0.0;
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
  Style style;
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
  double data_line_width = -1.0;  // of lines that set none, graph units; negative: the device's
  LegendLayout legend;
};

// The layout of a graph for a view. Reports limits that had to be
// separated and spacings that are disregarded; ends the program on limits
// or spacings that cannot be drawn.
Layout lay_out(const GraphSettings &settings, const View &view, const Device &device,
               const TextMeasure &measure);

// Labels relative to an offset (tick_offset.h).
struct TickOffset {
  bool used = false;
  double offset = 0.0;
  Transform relative{};             // the labelled ticks relative to the offset: their notation
  char text[TICK_LABEL_SIZE] = "";  // "+1.7\r6\mu10\sp9\ep"
};

// What the labels of one axis say, decided before its ticks are laid out
// (layout_labels.cc): an offset where the labels would read alike, every
// n-th tick where they would overlap, the calendar ticks of a time axis.
struct LabelPlan {
  TickOffset offset;
  long long every = 1;
  std::string end_text;  // the offset or the common part, or empty
  std::string step;      // a time axis's step
  struct TimeMark {
    double at;
    std::string label;
  };
  std::vector<TimeMark> time_ticks;
  std::vector<double> time_subticks;
};
LabelPlan plan_labels(const Layout &layout, bool horizontal, const TextMeasure &measure);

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
void lay_out_ticks(Layout *layout, bool horizontal, const LabelPlan &plan);

// What the layout does once both axes have their marks: y labels written
// smaller where the page has no room, the lowest y label clear of an x
// label at the corner, and the end texts placed (layout_labels.cc).
void fit_labels(Layout *layout, const GraphSettings &settings, const LabelPlan &x,
                const LabelPlan &y, const TextMeasure &measure);

// Widens the limits of a time axis that ends on ticks to the calendar
// ticks that enclose them (layout_labels.cc).
void round_time_axis(Layout *layout, bool horizontal, const TextMeasure &measure);

// Whether the label of a tick at v is left out: at the crossing of axes
// through the origin (grid style 4), where it would sit on the other axis.
bool skips_origin_label(const Layout &layout, bool horizontal, double v);

// Moves the anchor (x, y) of a line of text of the given width, justified
// h, v, in font size F, upright or turned by 90 degrees, inward just enough
// for the whole of it to lie on the page of the placement, at least
// `margin` from its left and right edges; leaves it where it fits.
// A box of the page in graph units.
struct PageBox {
  double x0, y0, x1, y1;
};
// Moves the anchor of a line of text into the box, `margin` from its sides.
void move_into_box(const PageBox &box, double width, double F, int h, int v, bool turned,
                   double margin, double *x, double *y);
void move_onto_page(const Placement &place, double width, double F, int h, int v, bool turned,
                    double margin, double *x, double *y);

// The frame's geometry of a layout whose scales and plot area are set.
FrameGeometry frame_of(const Layout &layout, double half_line_width);

// For a style that fits the frame to its text (layout_fit.cc): places the
// plot area of a layout whose scales are set so that the frame fills the
// page less the margins its tick labels, axis labels and title take, and
// sets the sizes of the frame settings (fonts, ticks, lines) from the
// style's points. Returns where the text beside the axes then goes: the
// clearance of the tick labels from their axis lines, and the gap of the
// x label (TextPlacement::gap).
struct TextFit {
  double clearance = 0.0;
  double x_label_gap = 0.0;
};
TextFit fit_area_to_text(Layout *layout, const GraphSettings &settings, const Device &device,
                         FrameSettings *frame);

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
// The same at the usual precision only, without the decimals a spacing far
// below its values would add: what tells whether labels read alike.
void print_tick_label_at_usual_precision(char *labelbuf, const Axis *axis,
                                         const Transform *transform, double value);
// The same in a style's rules: the true minus sign, one power of ten for
// the whole axis (paper_ticklabel.cc).
void print_styled_tick_label(char *labelbuf, const Axis *axis, const Transform *transform,
                             double value, const Style &style);

#endif
