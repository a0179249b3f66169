// settings.h: graph's settings as the command line gives them, one record
// per group. The option handlers fill these records and nothing else
// does; everything below them takes the records by const reference.
#ifndef GRAPH_SETTINGS_H
#define GRAPH_SETTINGS_H

class time_zone;
// The look graphs are drawn in: the classic one, or the paper style (for
// figures that go into print as they are). The layout and the drawing
// read the rules here; the classic style has every rule at its old value.
enum StyleKind { STYLE_CLASSIC = 0, STYLE_PAPER = 1 };

struct Style {
  int kind = STYLE_CLASSIC;
  // The frame fills the page less margins measured from the text, and
  // sizes are in points at the page's real size (the rest below).
  bool fit_text = false;
  double text_pt = 8.0, title_pt = 9.0;       // font sizes
  double line_pt = 1.0, frame_line_pt = 0.6;  // data lines, the frame
  double tick_pt = 3.5;                       // tick length
  double pad_pt = 2.0;                        // between the text and the page edge
  // Data lines pair a colour of the style's palette with a dash pattern.
  bool palette = false;
  // Tick labels: the true minus sign, and one power of ten for an axis.
  bool true_minus = false;
  bool common_exponent = false;
  bool zero_line = true;  // the dotted line at zero
};
#include "legend_settings.h"

// The plotter's page: parameters used once, when the plotter is made.
struct PageSettings {
  const char *bg_color = nullptr;
  const char *bitmap_size = nullptr;
  const char *embed_fonts = nullptr;
  const char *emulate_color = nullptr;
  const char *max_line_length = nullptr;
  const char *meta_portable = nullptr;
  const char *page_size = nullptr;
  const char *rotation = nullptr;
  const char *simplify = nullptr;
  bool save_screen = false;
  // --figure-size: the page of the vector formats, or with the resolution
  // the size of a bitmap; null when not given.
  const char *figure_size = nullptr;
  double dpi = 0.0;  // --dpi; 0: not given
  int style = STYLE_CLASSIC;
};

// One axis's limits, each with a flag that tells whether it was given.
struct Limits {
  double min = 0.0, max = 0.0, spacing = 0.0;
  bool spec_min = false, spec_max = false, spec_spacing = false;
  bool stamps = false;  // a limit was given as a time stamp
};

// The axis of one coordinate of the data as read (x is the first value
// of a point, y the second); transposition decides which of the two is
// drawn horizontally.
struct AxisSettings {
  Limits limits;                    // in data units, also on a log axis
  const char *label = nullptr;      // null: none
  bool log = false;                 // logarithmic
  bool round_to_next_tick = false;  // limits moved out to the next ticks
  bool far_end = false;             // drawn at the other side of the plot
  bool omit_ticks = false;
  bool time = false;                // a time axis: seconds since 1970 UTC
  const time_zone *zone = nullptr;  // of a time axis; null: UTC
};

// The graph's frame: grid style, ticks, title, fonts, where it stands in
// the page and the blankout behind it.
struct FrameSettings {
  int grid_style = 2;  // 0 to 4
  double tick_size = 0.02;
  double line_width = -0.001;  // fraction of the plot size; negative: default
  const char *color = "black";
  const char *title = nullptr;
  const char *title_font_name = nullptr;  // null: the font of the axes
  double title_font_size = 0.07;
  const char *font_name = nullptr;  // of the axes' labels; null: default
  double font_size = 0.0525;
  double width = 0.6, height = 0.6;          // of the plot area
  double up_shift = 0.2, right_shift = 0.2;  // of the plot area
  double blankout = 1.3;                     // of the plot area
  bool no_rotate_y_label = false;
  bool on_top = false;  // drawn again after the data
  // Graph units kept free right of what the frame has beside it, for a
  // legend or colour bar there, in a style that fits the frame to its text
  // (the others narrow the plot area instead).
  double right_room = 0.0;
};

// Where a graph goes on the page (--reposition).
struct Placement {
  double x = 0.0, y = 0.0, scale = 1.0;
};

// Everything that shapes one graph.
struct GraphSettings {
  Style style;
  FrameSettings frame;
  AxisSettings x, y;
  bool transpose_axes = false;
  int clip_mode = 1;  // 0, 1 or 2
  Placement place;
  LegendSettings legend;
  ColorBySettings color;
};

// How a file is read.
struct ReaderSettings {
  int format = 0;  // FORMAT_* of reader.h; 0 is text
  bool auto_abscissa = false;
  double delta_x = 1.0;
  double initial_abscissa = 0.0;
  bool auto_bump = true;
  const char *name_format = nullptr;  // --name: the datasets' names; null: none
  const char *color_by = nullptr;     // --color-by: "z" (a third value under -I a) or a column
};

// How the datasets read next are drawn.
struct DatasetAttributes {
  int symbol = 0;
  double symbol_size = 0.03;
  const char *symbol_font_name = "ZapfDingbats";
  int linemode = 1;
  double line_width = -0.001;
  double fill_fraction = -1.0;
  bool use_color = false;
};

// Which attributes an option set since the last file was read: only those
// replace what the reader keeps (its line mode may have been bumped or
// set by a directive in the meantime).
struct AttributeChanges {
  bool symbol = false, symbol_size = false, symbol_font_name = false, linemode = false,
       line_width = false, fill_fraction = false, use_color = false;
};

#endif
