// The metafile interpreter: reads one command byte at a time, reads its
// arguments in the input's encoding and makes the library call it stands
// for, keeping track of pages and of page selection.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "args.h"
#include "output.h"
#include "plot.h"
#include "progname.h"
#include "xmalloc.h"

plot_settings plot_opts;
int page_number = 1;

int maybe_openpl(Plotter *plotter) { return plot_opts.merge_pages ? 0 : vx_openpl_r(plotter); }

int maybe_closepl(Plotter *plotter) { return plot_opts.merge_pages ? 0 : vx_closepl_r(plotter); }

namespace {

// State of one input; reset by every call of read_plot.
struct interpreter {
  Plotter *plotter = nullptr;
  plot_input in;
  bool in_page = false;        // between "o" and "x" (binary, portable)
  bool opened_here = false;    // this input opened the plotter's page
  bool settings_done = false;  // the first-page settings were applied
  bool first_command = true;   // only the first command may be a header
  bool failed = false;         // an argument error or unknown command
};

enum step { step_next, step_end, step_return_failure };

bool page_selected() { return !plot_opts.single_page || page_number == plot_opts.requested_page; }

// The binary and portable encodings delimit pages with commands; the others
// make each input one page.
bool has_page_commands(plot_format f) { return f == PLOT_BINARY || f == PLOT_PORTABLE; }

bool skips_whitespace(plot_format f) { return f == PLOT_PORTABLE || f == PLOT_ASCII; }

[[noreturn]] void device_failure(const char *what) {
  std::fprintf(stderr, "%s: error: the plot device could not be %s\n", progname, what);
  std::exit(1);
}

void open_page(interpreter *it) {
  if (maybe_openpl(it->plotter) < 0) device_failure("opened");
  it->opened_here = true;
}

void close_page_if_opened(interpreter *it) {
  if (!it->opened_here) return;
  it->opened_here = false;
  if (maybe_closepl(it->plotter) < 0) device_failure("closed");
}

// Whether the arguments just read are complete and their call is to be made.
bool callable(const interpreter *it) { return !it->in.error && page_selected(); }

// Reads N arguments of one kind and, when callable, passes them in order to
// `call` after the plotter.
template <int N, typename Call, std::size_t... I>
bool replay_n(interpreter *it, double (*reader)(plot_input *), Call call, double *args,
              std::index_sequence<I...>) {
  for (int i = 0; i < N; ++i) args[i] = reader(&it->in);
  if (!callable(it)) return false;
  call(it->plotter, args[I]...);
  return true;
}

template <int N, typename Call>
bool replay(interpreter *it, double (*reader)(plot_input *), Call call, double *args = nullptr) {
  double local[N];
  return replay_n<N>(it, reader, call, args ? args : local, std::make_index_sequence<N>{});
}

// Three 16-bit colour components (or levels) read as integers.
template <typename Call>
void replay_color(interpreter *it, Call call) {
  int r = read_true_int(&it->in), g = read_true_int(&it->in), b = read_true_int(&it->in);
  if (callable(it)) call(it->plotter, r & 0xFFFF, g & 0xFFFF, b & 0xFFFF);
}

template <typename Call>
void replay_string(interpreter *it, Call call) {
  char *s = read_string(&it->in);
  if (callable(it)) call(it->plotter, s);
  std::free(s);
}

template <typename Call>
void replay_marker(interpreter *it, double (*reader)(plot_input *), Call call) {
  double x = reader(&it->in), y = reader(&it->in);
  int type = read_true_int(&it->in);
  double size = reader(&it->in);
  if (callable(it)) call(it->plotter, x, y, type, size);
}

// A dash array: a count, that many dashes and an offset. The array grows
// with the values actually read, so a huge count in a short input costs no
// more memory than the input itself.
void replay_dash(interpreter *it, double (*reader)(plot_input *)) {
  int n = read_true_int(&it->in);
  double *dashes = nullptr;
  int capacity = 0;
  for (int i = 0; i < n && !it->in.error; ++i) {
    if (i == capacity) {
      capacity = capacity == 0 ? (n < 256 ? n : 256) : (capacity > n / 2 ? n : capacity * 2);
      dashes = static_cast<double *>(xrealloc(dashes, sizeof(double) * capacity));
    }
    dashes[i] = reader(&it->in);
  }
  double offset = reader(&it->in);
  if (callable(it)) vx_flinedash_r(it->plotter, n, dashes, offset);
  std::free(dashes);
}

// How the command line's sizes, fractions of the user-space width, become
// user units: multiplied by the width of a space command, or divided by the
// first element of a matrix.
enum size_rule { sizes_none, sizes_times, sizes_divided };

// The font, colour and size settings of the command line, applied once
// after the first space or matrix command of the first (or requested) page.
void first_page_settings(interpreter *it, bool background, size_rule rule, double factor) {
  int first = plot_opts.single_page ? plot_opts.requested_page : 1;
  if (it->settings_done || page_number != first || !page_selected()) return;
  it->settings_done = true;
  if (background && plot_opts.bg_color) {
    vx_bgcolorname_r(it->plotter, plot_opts.bg_color);
    vx_erase_r(it->plotter);
  }
  if (plot_opts.pen_color) vx_pencolorname_r(it->plotter, plot_opts.pen_color);
  if (plot_opts.font_name) vx_fontname_r(it->plotter, plot_opts.font_name);
  if (rule == sizes_none) return;
  auto user_units = [&](double fraction) {
    return rule == sizes_times ? fraction * factor : fraction / factor;
  };
  if (plot_opts.font_size >= 0) vx_ffontsize_r(it->plotter, user_units(plot_opts.font_size));
  if (plot_opts.line_width >= 0) vx_flinewidth_r(it->plotter, user_units(plot_opts.line_width));
}

void replay_space(interpreter *it, double (*reader)(plot_input *), bool background) {
  double a[4];
  if (replay<4>(it, reader, vx_fspace_r, a))
    first_page_settings(it, background, sizes_times, std::abs(a[2] - a[0]));
}

void replay_space2(interpreter *it, double (*reader)(plot_input *)) {
  double a[6];
  if (replay<6>(it, reader, vx_fspace2_r, a))
    first_page_settings(it, true, sizes_times, std::abs(a[2] - a[0]));
}

void replay_setmatrix(interpreter *it) {
  double m[6];
  if (!replay<6>(it, read_float, vx_fsetmatrix_r, m)) return;
  first_page_settings(it, false, m[0] != 0 ? sizes_divided : sizes_none, std::abs(m[0]));
}

// The first command of an input may be a header naming the encoding.
void replay_comment(interpreter *it) {
  char *s = read_string(&it->in);
  plot_format f = it->in.format;
  if (s && it->first_command && f != PLOT_OLD_HIGH_FIRST && f != PLOT_OLD_LOW_FIRST &&
      std::strlen(s) >= 6 && std::strncmp(s, "PLOT ", 5) == 0) {
    if (s[5] == '1')
      it->in.format = PLOT_BINARY;
    else if (s[5] == '2')
      it->in.format = PLOT_PORTABLE;
    else
      std::fprintf(stderr, "%s: the input file is of an unrecognized metafile type\n", progname);
  }
  std::free(s);
}

// "o": in the binary and portable encodings it begins a page; inside a page,
// and in the other encodings, it ends the input as a failure.
step begin_page(interpreter *it) {
  if (!has_page_commands(it->in.format) || it->in_page) {
    close_page_if_opened(it);
    ++page_number;
    return step_return_failure;
  }
  if (page_selected()) open_page(it);
  it->in_page = true;
  return step_next;
}

// "x": ends the page; outside one, and in the encodings without page
// commands, it ends the input as a failure.
step end_page(interpreter *it) {
  if (!has_page_commands(it->in.format) || !it->in_page) {
    close_page_if_opened(it);
    ++page_number;
    return step_return_failure;
  }
  close_page_if_opened(it);
  it->in_page = false;
  ++page_number;
  return step_next;
}

bool sizes_in_this_encoding(const interpreter *it) { return has_page_commands(it->in.format); }

// Reads the arguments of one command and replays it. Returns step_end for
// an unrecognized command.
step dispatch(interpreter *it, int command) {
  Plotter *p = it->plotter;
  plot_input *in = &it->in;
  switch (command) {
    case '!': replay_marker(it, read_float, vx_fmarker_r); break;
    case '#': replay_comment(it); break;
    case '$': replay<2>(it, read_float, vx_fmove_r); break;
    case '%': replay<2>(it, read_float, vx_fmoverel_r); break;
    case '&': replay<2>(it, read_float, vx_fpointrel_r); break;
    case '\'': replay<6>(it, read_float, vx_fbezier2rel_r); break;
    case '(': replay<1>(it, read_float, vx_ftextangle_r); break;
    case ')': replay<2>(it, read_float, vx_fcont_r); break;
    case '*': replay_space(it, read_float, true); break;
    case '+': replay<5>(it, read_int, vx_fellipse_r); break;
    case ',': replay<8>(it, read_float, vx_fbezier3_r); break;
    case '-': replay_color(it, vx_pencolor_r); break;
    case '.': replay<8>(it, read_float, vx_fbezier3rel_r); break;
    case '/': replay<6>(it, read_int, vx_fellarcrel_r); break;
    case '0': replay<1>(it, read_float, vx_flinewidth_r); break;
    case '1': replay<6>(it, read_float, vx_farc_r); break;
    case '2': replay<6>(it, read_float, vx_farcrel_r); break;
    case '3': replay<4>(it, read_float, vx_fbox_r); break;
    case '4': replay<4>(it, read_float, vx_fboxrel_r); break;
    case '5': replay<3>(it, read_float, vx_fcircle_r); break;
    case '6': replay<3>(it, read_float, vx_fcirclerel_r); break;
    case '7': {
      double size = read_float(in);
      if (sizes_in_this_encoding(it) && callable(it)) vx_ffontsize_r(p, size);
      break;
    }
    case '8': replay<4>(it, read_float, vx_fline_r); break;
    case '9': replay<4>(it, read_float, vx_flinerel_r); break;
    case ':': replay_space2(it, read_int); break;
    case ';': replay_space2(it, read_float); break;
    case '=': replay<5>(it, read_int, vx_fellipserel_r); break;
    case '?': replay<6>(it, read_int, vx_fellarc_r); break;
    case '@': replay_marker(it, read_float, vx_fmarkerrel_r); break;
    case 'A': replay<6>(it, read_int, vx_farcrel_r); break;
    case 'B': replay<4>(it, read_int, vx_fbox_r); break;
    case 'C': replay_color(it, vx_color_r); break;
    case 'D': replay_color(it, vx_fillcolor_r); break;
    case 'E':
      if (callable(it)) vx_endpath_r(p);
      break;
    case 'F': replay_string(it, vx_fontname_r); break;
    case 'G': replay<3>(it, read_int, vx_fcirclerel_r); break;
    case 'H': replay<4>(it, read_int, vx_fboxrel_r); break;
    case 'I': replay<4>(it, read_int, vx_flinerel_r); break;
    case 'J': replay_string(it, vx_joinmod_r); break;
    case 'K': replay_string(it, vx_capmod_r); break;
    case 'L': {
      int level = read_true_int(in);
      if (callable(it)) vx_filltype_r(p, level & 0xFFFF);
      break;
    }
    case 'M': replay<2>(it, read_int, vx_fmoverel_r); break;
    case 'N': replay<2>(it, read_int, vx_fcontrel_r); break;
    case 'O':
      if (callable(it)) vx_restorestate_r(p);
      break;
    case 'P': replay<2>(it, read_int, vx_fpointrel_r); break;
    case 'Q': replay<2>(it, read_float, vx_ftranslate_r); break;
    case 'R': replay<1>(it, read_int, vx_ftextangle_r); break;
    case 'S': {
      double size = read_int(in);
      if (sizes_in_this_encoding(it) && callable(it)) vx_ffontsize_r(p, size);
      break;
    }
    case 'T': {
      int h = read_byte_as_unsigned_char(in), v = read_byte_as_unsigned_char(in);
      char *text = read_string(in);
      if (callable(it)) vx_alabel_r(p, h, v, text);
      std::free(text);
      break;
    }
    case 'U':
      if (callable(it)) vx_savestate_r(p);
      break;
    case 'V': replay<1>(it, read_float, vx_frotate_r); break;
    case 'W': replay<1>(it, read_int, vx_flinewidth_r); break;
    case 'X': replay<2>(it, read_float, vx_fscale_r); break;
    case 'Y': replay_marker(it, read_int, vx_fmarker_r); break;
    case 'Z': replay_marker(it, read_int, vx_fmarkerrel_r); break;
    case '[': replay<5>(it, read_float, vx_fellipserel_r); break;
    case '\\': replay<6>(it, read_float, vx_fconcat_r); break;
    case ']':
      if (callable(it)) vx_endsubpath_r(p);
      break;
    case '^': replay<2>(it, read_float, vx_fpoint_r); break;
    case '_': replay<2>(it, read_float, vx_fcontrel_r); break;
    case '`': replay<6>(it, read_float, vx_fbezier2_r); break;
    case 'a': replay<6>(it, read_int, vx_farc_r); break;
    case 'b': {
      int direction = read_true_int(in);
      if (callable(it)) vx_orientation_r(p, direction);
      break;
    }
    case 'c': replay<3>(it, read_int, vx_fcircle_r); break;
    case 'd': replay_dash(it, read_int); break;
    case 'e':
      if (callable(it) && !plot_opts.merge_pages) vx_erase_r(p);
      break;
    case 'f': replay_string(it, vx_linemod_r); break;
    case 'g': replay_string(it, vx_fillmod_r); break;
    case 'h': {
      int type = read_true_int(in);
      if (callable(it)) vx_pentype_r(p, type & 0xFFFF);
      break;
    }
    case 'i': replay<1>(it, read_float, vx_fmiterlimit_r); break;
    case 'j': replay_setmatrix(it); break;
    case 'k':
      if (callable(it)) vx_closepath_r(p);
      break;
    case 'l': replay<4>(it, read_int, vx_fline_r); break;
    case 'm': replay<2>(it, read_int, vx_fmove_r); break;
    case 'n': replay<2>(it, read_int, vx_fcont_r); break;
    case 'o': return begin_page(it);
    case 'p': replay<2>(it, read_int, vx_fpoint_r); break;
    case 'q': replay<6>(it, read_int, vx_fbezier2_r); break;
    case 'r': replay<6>(it, read_int, vx_fbezier2rel_r); break;
    case 's': replay_space(it, read_int, false); break;
    case 't': replay_string(it, vx_label_r); break;
    case 'w': replay_dash(it, read_float); break;
    case 'x': return end_page(it);
    case 'y': replay<8>(it, read_int, vx_fbezier3_r); break;
    case 'z': replay<8>(it, read_int, vx_fbezier3rel_r); break;
    case '{': replay<5>(it, read_float, vx_fellipse_r); break;
    case '|': replay<6>(it, read_float, vx_fellarcrel_r); break;
    case '}': replay<6>(it, read_float, vx_fellarc_r); break;
    case '~': replay_color(it, vx_bgcolor_r); break;
    default:
      std::fprintf(stderr, "%s: an unrecognized command `0x%x' was encountered in the input\n",
                   progname, static_cast<unsigned>(command));
      it->failed = true;
      return step_end;
  }
  return step_next;
}

bool is_skipped_space(int c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// Closes what the input left open and gives read_plot's result.
int finish(interpreter *it) {
  if (!has_page_commands(it->in.format)) {
    close_page_if_opened(it);
    ++page_number;
  } else if (it->in_page) {
    close_page_if_opened(it);
    ++page_number;
    return 0;
  }
  return it->failed ? 0 : 1;
}

}  // namespace

int read_plot(Plotter *plotter, FILE *stream) {
  // The input record holds its read buffer, so it lives on the heap.
  auto it = std::make_unique<interpreter>();
  it->plotter = plotter;
  it->in.stream = stream;
  it->in.format = plot_opts.user_format;
  int c = next_byte(&it->in);
  if (c == '#' && it->in.format == PLOT_OLD_NATIVE) it->in.format = PLOT_BINARY;
  for (; c != EOF; c = next_byte(&it->in)) {
    if (skips_whitespace(it->in.format) && is_skipped_space(c)) continue;
    if (!has_page_commands(it->in.format) && c != '#' && !it->opened_here && page_selected())
      open_page(it.get());
    step s = dispatch(it.get(), c);
    it->first_command = false;
    // A call whose output could not be written: nothing more can reach the
    // reader, so the run stops here rather than at the end of the input.
    if (stdout_failed()) exit_output_error();
    if (s == step_return_failure) return 0;
    if (s == step_end) break;
    if (it->in.error) {
      if (it->in.at_end)
        std::fprintf(stderr, "%s: the input terminated prematurely\n", progname);
      else
        std::fprintf(stderr,
                     "%s: the argument of the command `0x%x' in the input could not be parsed\n",
                     progname, static_cast<unsigned>(c));
      it->failed = true;
      break;
    }
  }
  return finish(it.get());
}
