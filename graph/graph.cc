// graph.cc: the driver of graph. Options and file names are taken strictly
// in command-line order: an option changes a setting for the files named
// after it, and a file name is read at once. Files are grouped into graphs;
// --reposition ends one graph and places the next elsewhere on the page.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "colormap.h"
#include "dataset_names.h"
#include "frontend.h"
#include "input.h"
#include "linemode.h"
#include "figure.h"
#include "plotter.h"
#include "output.h"
#include "progname.h"
#include "reader.h"
#include "settings.h"
#include "style.h"
#include "figure_page.h"
#include "stream_run.h"
#include "table_input.h"
#include "xmalloc.h"
#include "printable.h"
#include "zoom_page.h"

const char *progname = "graph";

const char *optstring = "-BCHOQVstE:F:f:g:h:k:K:I:l:L:m:N:q:R:r:T:u:w:W:X:Y:a::x::y::S::";

// Options that exist only in long form have a letter shifted by 8 bits.
enum {
  OPT_BG_COLOR = 'b' << 8,
  OPT_BLANKOUT = 'z' << 8,
  OPT_FRAME_LINE_WIDTH = 'W' << 8,
  OPT_FRAME_COLOR = 'C' << 8,
  OPT_PEN_COLORS = 'p' << 8,
  OPT_REPOSITION = 'R' << 8,
  OPT_SYMBOL_FONT_NAME = 'G' << 8,
  OPT_TITLE_FONT_NAME = 'Z' << 8,
  OPT_TITLE_FONT_SIZE = 'F' << 8,
  OPT_COLUMNS = 'c' << 8,
  OPT_DELIMITER = 'D' << 8,
  OPT_TIME_AXIS = 'A' << 8,
  OPT_TIME_FORMAT = 'j' << 8,
  OPT_TIME_ZONE = 'Y' << 8,
  OPT_STYLE = 'y' << 8,
  OPT_FIGURE_SIZE = 's' << 8,
  OPT_DPI = 'd' << 8,
  OPT_EMBED_FONTS = 'E' << 8,
  OPT_ZERO_LINE = '0' << 8,
  OPT_NAME = 'N' << 8,
  OPT_LEGEND = 'g' << 8,
  OPT_COLOR_BY = 'v' << 8,
  OPT_COLORMAP = 'm' << 8,
  OPT_COLOR_RANGE = 'u' << 8,
  OPT_COLOR_LOG = 'o' << 8,
  OPT_COLOR_LABEL = 'k' << 8,
  OPT_REPORT_LAYOUT = 'q' << 8,
  OPT_STREAM = 'S' << 8,
  OPT_WINDOW = 'w' << 8,
  OPT_WINDOW_X = 'x' << 8,
};

const struct option long_options[] = {
    {"output-format", required_argument, nullptr, 'T'},
    {"display-type", required_argument, nullptr, opt_display_type},
    {"auto-abscissa", optional_argument, nullptr, 'a'},
    {"clip-mode", required_argument, nullptr, 'K'},
    {"fill-fraction", required_argument, nullptr, 'q'},
    {"font-name", required_argument, nullptr, 'F'},
    {"font-size", required_argument, nullptr, 'f'},
    {"grid-style", required_argument, nullptr, 'g'},
    {"height-of-plot", required_argument, nullptr, 'h'},
    {"input-format", required_argument, nullptr, 'I'},
    {"line-mode", required_argument, nullptr, 'm'},
    {"line-width", required_argument, nullptr, 'W'},
    {"right-shift", required_argument, nullptr, 'r'},
    {"save-screen", no_argument, nullptr, 's'},
    {"symbol", optional_argument, nullptr, 'S'},
    {"tick-size", required_argument, nullptr, 'k'},
    {"toggle-auto-bump", no_argument, nullptr, 'B'},
    {"toggle-axis-end", required_argument, nullptr, 'E'},
    {"toggle-frame-on-top", no_argument, nullptr, 'H'},
    {"toggle-log-axis", required_argument, nullptr, 'l'},
    {"toggle-no-ticks", required_argument, nullptr, 'N'},
    {"toggle-rotate-y-label", no_argument, nullptr, 'Q'},
    {"toggle-round-to-next-tick", required_argument, nullptr, 'R'},
    {"toggle-transpose-axes", no_argument, nullptr, 't'},
    {"toggle-use-color", no_argument, nullptr, 'C'},
    {"top-label", required_argument, nullptr, 'L'},
    {"upward-shift", required_argument, nullptr, 'u'},
    {"width-of-plot", required_argument, nullptr, 'w'},
    {"x-label", required_argument, nullptr, 'X'},
    {"x-limits", optional_argument, nullptr, 'x'},
    {"y-label", required_argument, nullptr, 'Y'},
    {"y-limits", optional_argument, nullptr, 'y'},
    {"bg-color", required_argument, nullptr, OPT_BG_COLOR},
    {"bitmap-size", required_argument, nullptr, opt_bitmap_size},
    {"blankout", required_argument, nullptr, OPT_BLANKOUT},
    {"emulate-color", required_argument, nullptr, opt_emulate_color},
    {"frame-line-width", required_argument, nullptr, OPT_FRAME_LINE_WIDTH},
    {"frame-color", required_argument, nullptr, OPT_FRAME_COLOR},
    {"max-line-length", required_argument, nullptr, opt_max_line_length},
    {"no-simplify", no_argument, nullptr, opt_no_simplify},
    {"pen-colors", required_argument, nullptr, OPT_PEN_COLORS},
    {"reposition", required_argument, nullptr, OPT_REPOSITION},
    {"rotation", required_argument, nullptr, opt_rotation},
    {"symbol-font-name", required_argument, nullptr, OPT_SYMBOL_FONT_NAME},
    {"title-font-name", required_argument, nullptr, OPT_TITLE_FONT_NAME},
    {"title-font-size", required_argument, nullptr, OPT_TITLE_FONT_SIZE},
    {"page-size", required_argument, nullptr, opt_page_size},
    {"style", required_argument, nullptr, OPT_STYLE},
    {"figure-size", required_argument, nullptr, OPT_FIGURE_SIZE},
    {"dpi", required_argument, nullptr, OPT_DPI},
    {"embed-fonts", no_argument, nullptr, OPT_EMBED_FONTS},
    {"zero-line", no_argument, nullptr, OPT_ZERO_LINE},
    {"columns", required_argument, nullptr, OPT_COLUMNS},
    {"delimiter", required_argument, nullptr, OPT_DELIMITER},
    {"time-axis", required_argument, nullptr, OPT_TIME_AXIS},
    {"time-format", required_argument, nullptr, OPT_TIME_FORMAT},
    {"time-zone", required_argument, nullptr, OPT_TIME_ZONE},
    {"name", required_argument, nullptr, OPT_NAME},
    {"legend", optional_argument, nullptr, OPT_LEGEND},
    {"color-by", required_argument, nullptr, OPT_COLOR_BY},
    {"colormap", required_argument, nullptr, OPT_COLORMAP},
    {"color-range", required_argument, nullptr, OPT_COLOR_RANGE},
    {"color-log", no_argument, nullptr, OPT_COLOR_LOG},
    {"color-label", required_argument, nullptr, OPT_COLOR_LABEL},
    {"report-layout", no_argument, nullptr, OPT_REPORT_LAYOUT},
    {"stream", no_argument, nullptr, OPT_STREAM},
    {"window", required_argument, nullptr, OPT_WINDOW},
    {"window-x", required_argument, nullptr, OPT_WINDOW_X},
    {"portable-output", no_argument, nullptr, 'O'},
    {"help-fonts", no_argument, nullptr, opt_help_fonts},
    {"list-fonts", no_argument, nullptr, opt_list_fonts},
    {"version", no_argument, nullptr, opt_version},
    {"help", no_argument, nullptr, opt_help},
    {nullptr, 0, nullptr, 0},
};

const int hidden_options[] = {opt_display_type, OPT_REPORT_LAYOUT, 0};

const char *usage_appendage = " [FILE]...\nWith no FILE, or when FILE is -, read standard input.\n";

const char *written = "Written by the vexkit developers.";

namespace {

const front_texts texts = {long_options, hidden_options, usage_appendage, written, 2};

// ---------------------------------------------------------------- settings

front_end front;  // the output format and the answering options
PageSettings page;
GraphSettings gs;
DatasetAttributes attrs;
AttributeChanges changed;  // since the last file was read
ReaderSettings input;
StreamSettings streaming;  // --stream and the rolling windows

// ------------------------------------------------------------------- run

struct RunState {
  bool first_graph_of_page = true;
  bool first_file_of_graph = true;
  bool plot_as_you_go = false;
  Multigrapher *multigrapher = nullptr;
  Reader *reader = nullptr;
  Figure *figure = nullptr;  // the graph in progress (the live page's, when kept)
  // Graphs kept as they arrive (--stream, a window): the page that draws
  // them, made with the first, and whether the graph in progress is one.
  LivePage *live_page = nullptr;
  bool kept = false;
  // A window that the user zooms: the page's graphs, kept to be drawn
  // again (made with the first graph drawn in one).
  ZoomPage *zoom_page = nullptr;
  // The title's font when none is given: the axes' font when the first
  // graph is drawn that has one.
  const char *title_font = nullptr;
};

RunState run;

[[noreturn]] void fatal_device_open() {
  std::fprintf(stderr, "%s: error: the graphing device could not be opened\n", progname);
  std::exit(EXIT_FAILURE);
}

// The settings a graph is drawn with, as the options have set them.
GraphSettings drawing_settings() {
  GraphSettings s = gs;
  // A table's names label the axes that -X and -Y leave unlabelled.
  const TableGraphText &table = table_graph_text();
  if (s.x.label == nullptr && table.has_x_label) s.x.label = table.x_label.c_str();
  if (s.y.label == nullptr && table.has_y_label) s.y.label = table.y_label.c_str();
  // Time axes: named by --time-axis, holding a table's time stamps, or
  // with limits given as stamps; all in the zone of --time-zone.
  const int time_axes = table_input_settings.time_axes | table.time_axes;
  s.x.time = (time_axes & 1) != 0 || s.x.limits.stamps;
  s.y.time = (time_axes & 2) != 0 || s.y.limits.stamps;
  s.x.zone = s.y.zone = table_input_settings.table.time.zone;
  if (s.color.label == nullptr && table.has_value_label) s.color.label = table.value_label.c_str();
  if (s.frame.title_font_name == nullptr) {
    if (run.title_font == nullptr) run.title_font = gs.frame.font_name;
    s.frame.title_font_name = run.title_font;
  }
  return s;
}

Multigrapher *page_plotter() {
  if (run.multigrapher == nullptr) {
    run.multigrapher = new_multigrapher(front.output_format, page);
    if (run.multigrapher == nullptr) fatal_device_open();
  }
  return run.multigrapher;
}

// Draws the graph in progress for its view (or, drawing as it reads,
// begins it).
void draw_graph(bool whole) {
  Figure *figure = run.figure;
  figure->follow(drawing_settings());
  View view = figure->autoscaled_view();
  view.blank_canvas = !run.first_graph_of_page;
  Multigrapher *mg = page_plotter();
  if (whole)
    figure->draw(mg, view);
  else
    figure->begin(mg, view);
}

// A logarithmic colour scale needs a positive range.
void check_color_range() {
  const ColorBySettings &c = gs.color;
  if (c.source == nullptr || !c.range_given || !c.range.log) return;
  if (c.range.min > 0 && c.range.max > 0) return;
  std::fprintf(stderr,
               "%s: error: the color range %g to %g of a logarithmic color scale is not positive\n",
               progname, c.range.min, c.range.max);
  std::exit(EXIT_FAILURE);
}

void make_reader(std::FILE *stream) {
  if (run.reader) delete_reader(run.reader);
  run.reader = new_reader(stream, input, attrs, run.figure->reader_axes());
  changed = AttributeChanges{};
}

// The live page, made for the first graph that keeps its points.
LivePage *live_page() {
  if (run.live_page == nullptr) {
    const PageHooks hooks{page_plotter, drawing_settings};
    run.live_page = new LivePage(format_shows_updates(front.output_format), hooks);
  }
  return run.live_page;
}

bool keeps_points() {
  return streaming.on || streaming.window.points > 0 || streaming.window.x_span_given;
}

// The graphs of a window that the user zooms are drawn again.
bool zoomable_page() { return page_plotter()->describes_frames; }

ZoomPage *zoom_page() {
  if (run.zoom_page == nullptr) run.zoom_page = new ZoomPage;
  return run.zoom_page;
}

void read_into_graph() {
  if (run.kept)
    run.live_page->read(run.reader);
  else if (run.plot_as_you_go)
    read_and_plot_file(run.reader, run.multigrapher, &run.figure->datasets,
                       zoomable_page() ? &run.figure->points : nullptr);
  else
    read_file(run.reader, &run.figure->points, &run.figure->datasets);
}

void process_file(std::FILE *stream, const char *name) {
  if (run.first_file_of_graph) {
    if (!run.kept) delete run.figure;
    check_color_range();
    run.kept = keeps_points();
    if (run.kept) {
      auto figure = std::make_unique<Figure>(gs);
      run.figure = figure.get();
      live_page()->begin_graph(std::move(figure), streaming, !run.first_graph_of_page);
    } else
      run.figure = new Figure(gs);
    // A graph whose limits are all given is drawn as it is read, unless it
    // is kept to be drawn again (--stream), or the plotter redraws it for
    // other limits (an html page): then it needs the points.
    run.plot_as_you_go =
        !run.kept && run.figure->drawn_as_read() && !page_plotter()->describes_figures;
    table_graph_begin();
    // The reader comes first: a table's header, which may label the axes,
    // is read before the graph is drawn or begun.
    make_reader(stream);
    reader_set_input_name(run.reader, name);
    if (run.plot_as_you_go) {
      run.figure->expected_names = reader_expected_names(run.reader);
      draw_graph(false);
    }
  } else {
    alter_reader_parameters(run.reader, stream, input, attrs, changed);
    changed = AttributeChanges{};
    reader_set_input_name(run.reader, name);
  }
  read_into_graph();
  if (stream != stdin && std::fclose(stream) != 0)
    std::fprintf(stderr, "%s: the input file `%s' could not be closed\n", progname,
                 printable(name).c_str());
  run.first_file_of_graph = false;
}

// Ends the graph in progress, if a file has been read for it.
void end_current_graph() {
  if (run.first_file_of_graph) return;
  // The graph's input has been read: the messages it left out are counted.
  report_suppressed_point_messages();
  if (run.kept && zoomable_page()) zoom_page()->borrow(run.figure, !run.first_graph_of_page);
  if (run.kept) {
    run.live_page->end_graph();
    run.figure = nullptr;  // the page's
  } else if (run.plot_as_you_go) {
    // Laid out when it began: of what options changed since, only the
    // frame on top and the legend count.
    run.figure->follow(drawing_settings());
    run.figure->end(run.multigrapher);
  } else
    draw_graph(true);
  if (!run.kept && zoomable_page())
    zoom_page()->own(std::unique_ptr<Figure>(run.figure), !run.first_graph_of_page);
  else if (!run.kept)
    delete run.figure;
  run.figure = nullptr;
  run.first_graph_of_page = false;
  run.first_file_of_graph = true;
}

[[noreturn]] void finish_run() {
  end_current_graph();
  // The program goes on here; the viewer of a zoomed window, in a
  // process of its own, until the window is closed.
  if (run.zoom_page != nullptr) run.zoom_page->view(run.multigrapher);
  delete run.zoom_page;
  if (run.reader) delete_reader(run.reader);
  delete run.live_page;
  if (run.multigrapher && delete_multigrapher(run.multigrapher) < 0) {
    std::fprintf(stderr, "%s: error: the graphing device could not be closed\n", progname);
    std::exit(EXIT_FAILURE);
  }
  std::exit(EXIT_SUCCESS);
}

// ------------------------------------------------------ option arguments

// A word is a number when its beginning converts, as "%lf" reads it. A
// non-finite value is no use as a size, a limit or a position.
bool convert_double(const char *word, double *value) {
  double v;
  if (std::sscanf(word, "%lf", &v) != 1 || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool convert_int(const char *word, int *value) { return std::sscanf(word, "%d", value) == 1; }

// Takes the next command-line word when it converts as a number.
bool next_word_double(int argc, char **argv, double *value) {
  if (optind < argc && convert_double(argv[optind], value)) {
    optind++;
    return true;
  }
  return false;
}

// A limit written as an ISO 8601 time stamp, read in the zone of
// --time-zone (UTC by default).
bool convert_stamp(const char *word, double *value) {
  const char *end = word + std::strlen(word);
  return looks_like_iso_date(word, end) &&
         parse_time(word, end, table_input_settings.table.time, value);
}

// -x and -y: minimum, maximum and spacing from the following words. "-"
// leaves a limit not given; the first word that is neither ends the list.
// A limit given as a time stamp makes the axis a time axis.
void take_limits(int argc, char **argv, Limits *limits) {
  double *values[3] = {&limits->min, &limits->max, &limits->spacing};
  bool *given[3] = {&limits->spec_min, &limits->spec_max, &limits->spec_spacing};
  limits->stamps = false;
  int i = 0;
  for (; i < 3 && optind < argc; i++) {
    const char *word = argv[optind];
    if (std::strcmp(word, "-") == 0)
      *given[i] = false;
    else if (i < 2 && convert_stamp(word, values[i]))
      *given[i] = limits->stamps = true;
    else if (convert_double(word, values[i]))
      *given[i] = true;
    else
      break;
    optind++;
  }
  for (; i < 3; i++) *given[i] = false;
}

// Toggles the x flag for an argument beginning with x or X, the y flag for
// y or Y.
void toggle_axis_flag(const char *arg, bool *x, bool *y) {
  if (arg[0] == 'x' || arg[0] == 'X')
    *x = !*x;
  else if (arg[0] == 'y' || arg[0] == 'Y')
    *y = !*y;
  else
    std::fprintf(stderr, "%s: the unrecognized axis specification `%s' is disregarded\n", progname,
                 printable(arg).c_str());
}

// A pen string: entries n=colour separated by colons, n from 1 to 5. The
// string is applied only when all of it parses, so that a string reported
// as disregarded changes nothing.
bool parse_pen_string(const char *s) {
  constexpr std::size_t MAX_COLOR_NAME = 31;
  const char *colors[NO_OF_COLORSTYLES] = {};
  std::size_t lengths[NO_OF_COLORSTYLES] = {};
  for (;;) {
    while (*s == ':') s++;
    if (*s == '\0') break;
    if (*s < '0' || *s > '9') return false;
    int n = 0;
    while (*s >= '0' && *s <= '9') {
      if (n < 100) n = n * 10 + (*s - '0');
      s++;
    }
    if (n < 1 || n > NO_OF_COLORSTYLES || *s != '=') return false;
    s++;
    std::size_t len = std::strcspn(s, ":");
    if (len > MAX_COLOR_NAME) return false;
    colors[n - 1] = s;
    lengths[n - 1] = len;
    s += len;
  }
  for (int i = 0; i < NO_OF_COLORSTYLES; i++)
    if (colors[i]) {
      char *copy = static_cast<char *>(xmalloc(lengths[i] + 1));
      std::memcpy(copy, colors[i], lengths[i]);
      copy[lengths[i]] = '\0';
      colorstyle[i] = copy;
    }
  return true;
}

[[noreturn]] void reposition_error(const char *format, const char *word) {
  std::fprintf(stderr, format, progname, printable(word).c_str());
  std::exit(EXIT_FAILURE);
}

// --reposition X Y SCALE: ends the graph in progress with the values in
// force before it; the new ones apply to the next graph.
void take_reposition(int argc, char **argv, const char *x_word) {
  double x, y, scale;
  if (!convert_double(x_word, &x))
    reposition_error("%s: error: the x repositioning should be a number, but it was `%s'\n",
                     x_word);
  if (optind + 1 >= argc)
    reposition_error("%s: error: one or more arguments to the --reposition option were missing\n",
                     "");
  const char *y_word = argv[optind], *scale_word = argv[optind + 1];
  if (!convert_double(y_word, &y))
    reposition_error("%s: error: the y repositioning should be a number, but it was `%s'\n",
                     y_word);
  if (!convert_double(scale_word, &scale))
    reposition_error("%s: error: the reposition scale factor should be a number, but it was `%s'\n",
                     scale_word);
  if (scale == 0.0)
    reposition_error("%s: error: the reposition scale factor should not be zero\n", "");
  optind += 2;
  end_current_graph();
  gs.place.x = x;
  gs.place.y = y;
  gs.place.scale = scale;
}

int input_format_code(const char *arg) {
  switch (arg[0]) {
    case 'a':
    case 'A': return FORMAT_TEXT;
    case 'f':
    case 'F': return FORMAT_FLOAT;
    case 'd':
    case 'D': return FORMAT_DOUBLE;
    case 'i':
    case 'I': return FORMAT_INT;
    case 'g':
    case 'G': return FORMAT_GNUPLOT;
    case 'e':
    case 'E': return FORMAT_ERRORBAR;
    case 'c':
    case 'C': return FORMAT_TABLE;
    default: return -1;
  }
}

// Reports a numeric argument that does not convert; it counts as an error.
int not_a_number(const char *what, const char *arg) {
  std::fprintf(stderr, "%s: error: %s should be a number, but it was `%s'\n", progname, what,
               printable(arg).c_str());
  return 1;
}

// Reads a required "%lf" argument into *target; returns the error count.
int take_double(const char *what, const char *arg, double *target) {
  double v;
  if (!convert_double(arg, &v)) return not_a_number(what, arg);
  *target = v;
  return 0;
}

// The option handlers below take the options that fill one group of
// settings each. Every one returns the number of errors it counts, or
// NOT_MINE for an option of another group.
constexpr int NOT_MINE = -1;

// Page settings by the plotter parameter that they become.
struct PageParam {
  const char *param;
  const char *PageSettings::*field;
};

const PageParam page_params[] = {
    {"BG_COLOR", &PageSettings::bg_color},
    {"BITMAPSIZE", &PageSettings::bitmap_size},
    {"EMBED_FONTS", &PageSettings::embed_fonts},
    {"EMULATE_COLOR", &PageSettings::emulate_color},
    {"MAX_LINE_LENGTH", &PageSettings::max_line_length},
    {"META_PORTABLE", &PageSettings::meta_portable},
    {"PAGESIZE", &PageSettings::page_size},
    {"ROTATION", &PageSettings::rotation},
    {"SIMPLIFY", &PageSettings::simplify},
};

// Draws the following graphs in a style; the page takes it too when the
// plotter is still to be made. The paper style draws data in colour.
void use_style(const Style &style) {
  gs.style = style;
  page.style = style.kind;
  attrs.use_color = style.kind == STYLE_PAPER;
  changed.use_color = true;
}

int unknown_style(const char *name, const char *where) {
  std::fprintf(stderr, "%s: error: the style `%s'%s is unknown (it should be classic or paper)\n",
               progname, printable(name).c_str(), where);
  return 1;
}

// The plotter's page: parameters kept until the plotter is made.
int take_page_option(int option) {
  double v;
  Style style;
  switch (option) {
    case 's': page.save_screen = true; return 0;
    case OPT_STYLE:
      if (!style_named(optarg, &style)) return unknown_style(optarg, "");
      use_style(style);
      return 0;
    case OPT_FIGURE_SIZE:
      if (!parse_figure_size(optarg, &v, &v)) {
        std::fprintf(stderr,
                     "%s: error: the figure size `%s' should be WxH, each from 1pt to 200in in "
                     "mm, cm, in or pt (as 86mmx60mm)\n",
                     progname, printable(optarg).c_str());
        return 1;
      }
      page.figure_size = optarg;
      return 0;
    case OPT_DPI:
      if (!convert_double(optarg, &v)) return not_a_number("the resolution", optarg);
      if (!(v > 0.0 && v <= 100000.0)) {
        std::fprintf(stderr,
                     "%s: error: the resolution `%s' should be from 1 to 100000 dots per inch\n",
                     progname, printable(optarg).c_str());
        return 1;
      }
      page.dpi = v;
      return 0;
    default: break;
  }
  const char *value;
  const char *param = plotter_param_of(long_options, option, optarg, &value);
  if (param == nullptr) return NOT_MINE;
  for (const PageParam &p : page_params)
    if (std::strcmp(p.param, param) == 0) {
      page.*p.field = value;
      return 0;
    }
  return NOT_MINE;
}

// --stream and the rolling windows, for the graphs begun after them.
int take_stream_option(int option) {
  double v;
  switch (option) {
    case OPT_STREAM: streaming.on = true; return 0;
    case OPT_WINDOW: {
      char *end;
      errno = 0;
      const long long n = std::strtoll(optarg, &end, 10);
      if (end == optarg || *end != '\0' || errno == ERANGE) {
        std::fprintf(stderr,
                     "%s: error: the window should be a number of points, but it was `%s'\n",
                     progname, printable(optarg).c_str());
        return 1;
      }
      if (n < 1)
        std::fprintf(stderr,
                     "%s: the window of `%s' points is disregarded (it should be at least 1)\n",
                     progname, printable(optarg).c_str());
      else
        streaming.window.points = n;
      return 0;
    }
    case OPT_WINDOW_X:
      if (!convert_double(optarg, &v)) return not_a_number("the x window", optarg);
      if (!(v > 0.0))
        std::fprintf(stderr, "%s: the x window `%s' is disregarded (it should be positive)\n",
                     progname, printable(optarg).c_str());
      else {
        streaming.window.x_span = v;
        streaming.window.x_span_given = true;
      }
      return 0;
    default: return NOT_MINE;
  }
}

// How the following files are read.
int take_input_option(int option, int argc, char **argv) {
  double v;
  int n;
  switch (option) {
    case 'a':
      input.auto_abscissa = true;
      if (next_word_double(argc, argv, &v)) {
        if (v == 0.0)
          input.auto_abscissa = false;
        else {
          input.delta_x = v;
          if (next_word_double(argc, argv, &v)) input.initial_abscissa = v;
        }
      }
      return 0;
    case 'I':
      n = input_format_code(optarg);
      if (n < 0) {
        std::fprintf(stderr, "%s: error: `%s' is an unrecognized data option\n", progname,
                     printable(optarg).c_str());
        return 1;
      }
      input.format = n;
      return 0;
    case 'B': input.auto_bump = !input.auto_bump; return 0;
    case OPT_COLUMNS: return set_table_columns(optarg);
    case OPT_DELIMITER: return set_table_delimiter(optarg);
    case OPT_TIME_AXIS: return set_table_time_axis(optarg);
    case OPT_TIME_FORMAT: return set_table_time_format(optarg);
    case OPT_TIME_ZONE: return set_table_time_zone(optarg);
    default: return take_stream_option(option);
  }
}

// How the following datasets are drawn: symbols, line mode and width,
// fill and colour.
int take_dataset_option(int option, int argc, char **argv) {
  double v;
  int n;
  switch (option) {
    case 'q':
      if (!convert_double(optarg, &v)) return not_a_number("the fill fraction", optarg);
      if (v > 1.0)
        std::fprintf(
            stderr,
            "%s: the region fill fraction `%f' was disregarded (it should be less than or equal to 1.0)\n",
            progname, v);
      else {
        attrs.fill_fraction = v;
        changed.fill_fraction = true;
      }
      return 0;
    case 'm':
      if (!convert_int(optarg, &n)) {
        std::fprintf(stderr,
                     "%s: error: the linemode should be a (small) integer, but it was `%s'\n",
                     progname, printable(optarg).c_str());
        return 1;
      }
      attrs.linemode = n;
      changed.linemode = true;
      return 0;
    case 'W':
      if (!convert_double(optarg, &v))
        return not_a_number("the line thickness for the plot", optarg);
      if (v < 0.0)
        std::fprintf(stderr, "%s: the negative plot line thickness `%f' is disregarded\n", progname,
                     v);
      else {
        attrs.line_width = v;
        changed.line_width = true;
      }
      return 0;
    case 'S':
      attrs.symbol = 1;
      changed.symbol = true;
      if (optind < argc && convert_int(argv[optind], &n)) {
        optind++;
        if (n >= 0 && n <= 255)
          attrs.symbol = n;
        else
          std::fprintf(
              stderr,
              "%s: the symbol type `%d' is disregarded (it should be in the range 0..255)\n",
              progname, n);
        if (next_word_double(argc, argv, &v)) {
          if (v < 0.0)
            std::fprintf(stderr, "%s: the negative symbol size `%f' is disregarded\n", progname, v);
          else if (v == 0.0)
            std::fprintf(stderr, "%s: the request for a zero symbol size is disregarded\n",
                         progname);
          else {
            attrs.symbol_size = v;
            changed.symbol_size = true;
          }
        }
      }
      return 0;
    case 'C':
      attrs.use_color = !attrs.use_color;
      changed.use_color = true;
      return 0;
    case OPT_PEN_COLORS:
      if (!parse_pen_string(optarg))
        std::fprintf(stderr, "%s: the unparseable pen string `%s' is disregarded\n", progname,
                     printable(optarg).c_str());
      return 0;
    case OPT_SYMBOL_FONT_NAME:
      attrs.symbol_font_name = optarg;
      changed.symbol_font_name = true;
      return 0;
    default: return NOT_MINE;
  }
}

// The axes: limits, logarithmic scales, ticks, grid, labels, which end
// each axis is drawn at, and transposition.
int take_axis_option(int option, int argc, char **argv) {
  int n;
  switch (option) {
    case 'g':
      if (!convert_int(optarg, &n)) {
        std::fprintf(stderr,
                     "%s: error: the grid style should be a (small) integer, but it was `%s'\n",
                     progname, printable(optarg).c_str());
        return 1;
      }
      if (n < 0 || n > 4) {
        std::fprintf(stderr, "%s: error: the grid style number `%s' is out of bounds\n", progname,
                     printable(optarg).c_str());
        return 1;
      }
      gs.frame.grid_style = n;
      return 0;
    case 'k': return take_double("the tick size", optarg, &gs.frame.tick_size);
    case OPT_ZERO_LINE: gs.style.zero_line = true; return 0;
    case 'E': toggle_axis_flag(optarg, &gs.x.far_end, &gs.y.far_end); return 0;
    case 'l': toggle_axis_flag(optarg, &gs.x.log, &gs.y.log); return 0;
    case 'N': toggle_axis_flag(optarg, &gs.x.omit_ticks, &gs.y.omit_ticks); return 0;
    case 'Q': gs.frame.no_rotate_y_label = !gs.frame.no_rotate_y_label; return 0;
    case 'R':
      toggle_axis_flag(optarg, &gs.x.round_to_next_tick, &gs.y.round_to_next_tick);
      return 0;
    case 't': gs.transpose_axes = !gs.transpose_axes; return 0;
    case 'X': gs.x.label = optarg; return 0;
    case 'x': take_limits(argc, argv, &gs.x.limits); return 0;
    case 'Y': gs.y.label = optarg; return 0;
    case 'y': take_limits(argc, argv, &gs.y.limits); return 0;
    default: return NOT_MINE;
  }
}

// The graph's place and size on the page, its frame, title and fonts,
// clipping and the blankout behind it.
int take_layout_option(int option, int argc, char **argv) {
  double v;
  int n;
  switch (option) {
    case 'K':
      if (convert_int(optarg, &n) && n >= 0 && n <= 2)
        gs.clip_mode = n;
      else
        std::fprintf(stderr,
                     "%s: the bad clip mode `%s' is disregarded (it should be 0, 1, or 2)\n",
                     progname, printable(optarg).c_str());
      return 0;
    case 'F': gs.frame.font_name = optarg; return 0;
    case 'f':
      if (!convert_double(optarg, &v)) return not_a_number("the font size", optarg);
      if (v >= 1.0)
        std::fprintf(
            stderr,
            "%s: the too-large font size `%f' is disregarded (it should be less than 1.0)\n",
            progname, v);
      else if (v < 0.0)
        std::fprintf(stderr, "%s: the negative font size `%f' is disregarded\n", progname, v);
      else
        gs.frame.font_size = v;
      return 0;
    case 'h': return take_double("the plot height", optarg, &gs.frame.height);
    case 'r':
      return take_double("the rightward displacement for the plot", optarg, &gs.frame.right_shift);
    case 'H': gs.frame.on_top = !gs.frame.on_top; return 0;
    case 'L': gs.frame.title = optarg; return 0;
    case 'u':
      return take_double("the upward displacement for the plot", optarg, &gs.frame.up_shift);
    case 'w': return take_double("the plot width", optarg, &gs.frame.width);
    case OPT_BLANKOUT: return take_double("the fractional blankout", optarg, &gs.frame.blankout);
    case OPT_FRAME_LINE_WIDTH:
      if (!convert_double(optarg, &v))
        return not_a_number("the line thickness for the frame", optarg);
      if (v < 0.0)
        std::fprintf(stderr, "%s: the negative frame line thickness `%f' is disregarded\n",
                     progname, v);
      else
        gs.frame.line_width = v;
      return 0;
    case OPT_FRAME_COLOR: gs.frame.color = optarg; return 0;
    case OPT_REPOSITION: take_reposition(argc, argv, optarg); return 0;
    case OPT_TITLE_FONT_NAME: gs.frame.title_font_name = optarg; return 0;
    case OPT_TITLE_FONT_SIZE:
      if (!convert_double(optarg, &v)) return not_a_number("the font size for the title", optarg);
      if (v >= 1.0)
        std::fprintf(
            stderr,
            "%s: the too-large title font size `%f' is disregarded (it should be less than 1.0)\n",
            progname, v);
      else if (v < 0.0)
        std::fprintf(stderr, "%s: the negative title font size `%f' is disregarded\n", progname, v);
      else if (v == 0.0)
        std::fprintf(stderr, "%s: the request for a zero title font size is disregarded\n",
                     progname);
      else
        gs.frame.title_font_size = v;
      return 0;
    default: return NOT_MINE;
  }
}

// --legend [POSITION]: the position may follow as the next word.
int take_legend(int argc, char **argv) {
  const char *arg = optarg;
  auto known = [](const char *w) {
    return std::strcmp(w, "none") == 0 || std::strcmp(w, "auto") == 0 ||
           legend_spot_named(w).has_value();
  };
  if (arg == nullptr && optind < argc && known(argv[optind])) arg = argv[optind++];
  LegendSettings &l = gs.legend;
  if (arg == nullptr || std::strcmp(arg, "auto") == 0) {
    l.request = LegendRequest::automatic;
    return 0;
  }
  if (std::strcmp(arg, "none") == 0) {
    l.request = LegendRequest::none;
    return 0;
  }
  if (auto spot = legend_spot_named(arg)) {
    l.request = LegendRequest::spot;
    l.spot = *spot;
    return 0;
  }
  std::fprintf(stderr,
               "%s: error: the legend position `%s' is not one of ne, nw, se, sw, n, s, e, w, c, "
               "outside, auto and none\n",
               progname, printable(arg).c_str());
  return 1;
}

// --color-range MIN MAX.
int take_color_range(int argc, char **argv) {
  double lo, hi;
  if (!convert_double(optarg, &lo)) return not_a_number("the lower end of the color range", optarg);
  if (optind >= argc) {
    std::fprintf(stderr, "%s: error: the --color-range option needs a lower and an upper end\n",
                 progname);
    return 1;
  }
  const char *word = argv[optind++];
  if (!convert_double(word, &hi)) return not_a_number("the upper end of the color range", word);
  gs.color.range.min = lo;
  gs.color.range.max = hi;
  gs.color.range_given = true;
  return 0;
}

// Names, the legend, and colouring by value.
int take_legend_option(int option, int argc, char **argv) {
  switch (option) {
    case OPT_NAME:
      if (!name_format_ok(optarg)) {
        std::fprintf(stderr,
                     "%s: error: the name `%s' has a conversion other than %%d (a percent sign is "
                     "written %%%%)\n",
                     progname, printable(optarg).c_str());
        return 1;
      }
      input.name_format = optarg;
      return 0;
    case OPT_LEGEND: return take_legend(argc, argv);
    case OPT_COLOR_BY:
      if (optarg[0] == '\0') {
        std::fprintf(stderr, "%s: error: the --color-by option needs a column, or z\n", progname);
        return 1;
      }
      gs.color.source = optarg;
      input.color_by = optarg;
      return 0;
    case OPT_COLORMAP:
      if (const Colormap *map = find_colormap(optarg)) {
        gs.color.map = map;
        return 0;
      }
      std::fprintf(stderr, "%s: error: the colormap `%s' is not one of %s\n", progname,
                   printable(optarg).c_str(), colormap_names().c_str());
      return 1;
    case OPT_COLOR_RANGE: return take_color_range(argc, argv);
    case OPT_COLOR_LOG: gs.color.range.log = true; return 0;
    case OPT_COLOR_LABEL: gs.color.label = optarg; return 0;
    case OPT_REPORT_LAYOUT: gs.legend.report = true; return 0;
    default: return NOT_MINE;
  }
}

// Handles one option. Returns the number of errors it counts; an option
// that no group takes (the parser's '?', and the letter V, which selects
// nothing) counts as one.
int handle_option(int option, int argc, char **argv) {
  if (take_front_option(&front, long_options, option, optarg)) return 0;
  int errors = take_page_option(option);
  if (errors == NOT_MINE) errors = take_input_option(option, argc, argv);
  if (errors == NOT_MINE) errors = take_dataset_option(option, argc, argv);
  if (errors == NOT_MINE) errors = take_axis_option(option, argc, argv);
  if (errors == NOT_MINE) errors = take_layout_option(option, argc, argv);
  if (errors == NOT_MINE) errors = take_legend_option(option, argc, argv);
  return errors == NOT_MINE ? 1 : errors;
}

void open_and_process(const char *name) {
  if (std::strcmp(name, "-") == 0) {
    process_file(stdin, name);
    return;
  }
  std::FILE *stream = open_input(name, "r");
  if (stream == nullptr) {
    std::fprintf(stderr, "%s: %s: %s\n", progname, printable(name).c_str(), std::strerror(errno));
    std::exit(EXIT_FAILURE);
  }
  process_file(stream, name);
}

}  // namespace

int main(int argc, char **argv) {
  make_allocation_failure_fatal();
  // A user's default style; an option given later overrides it.
  if (const char *name = std::getenv("VEXKIT_STYLE"); name != nullptr && name[0] != '\0') {
    Style style;
    if (!style_named(name, &style)) {
      unknown_style(name, " of VEXKIT_STYLE");
      std::exit(EXIT_FAILURE);
    }
    use_style(style);
  }
  bool options_done = false;
  // An answering option ends the loop at once: later words are not looked at.
  while (front.errors == 0 && !answer_requested(front)) {
    int option = -1;
    if (!options_done) {
      option = getopt_long(argc, argv, optstring, long_options, nullptr);
      if (option == -1) options_done = true;
    }
    if (options_done) {
      // After the options (or "--"), every word is a file name.
      if (optind < argc) {
        optarg = argv[optind++];
        option = 1;
      } else {
        if (run.first_graph_of_page && run.first_file_of_graph) process_file(stdin, "-");
        break;
      }
    }
    if (option == 1)
      open_and_process(optarg);
    else
      front.errors += handle_option(option, argc, argv);
  }
  int answered = run_front_steps(
      front, texts, {step_try, step_version, step_list_fonts, step_help_fonts, step_help});
  if (answered >= 0) return answered;
  finish_run();
}
