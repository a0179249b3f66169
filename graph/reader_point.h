// reader_point.h: what graph's reader does with the values of one record,
// shared by the reader of a stream and the reader of a file's chunks on
// other threads (chunk_reader.h), so that both make the same points and
// say the same things about them.
#ifndef GRAPH_READER_POINT_H
#define GRAPH_READER_POINT_H

#include <cmath>
#include <cstddef>
#include <string>

#include "point.h"
#include "repeats.h"
#include "settings.h"

// How the points of a file are placed on the axes.
struct PointRules {
  int log_axis = 0;  // 1: first value read is logarithmic, 2: second
  bool transpose_axes = false;
  bool check_value = false;  // a point's value coloured by must be finite too
};

enum PointVerdict {
  POINT_KEPT,
  POINT_NONFINITE,  // a value cannot be placed on an axis: a gap
  POINT_NOT_LOG,    // a value on a log axis has no logarithm: a gap
};

// A point's attributes before its values are read.
inline void stamp_point(const DatasetAttributes &a, bool errorbar, Point *point) {
  point->symbol = a.symbol;
  point->symbol_size = a.symbol_size;
  point->symbol_font_name = a.symbol_font_name;
  point->linemode = a.linemode;
  point->line_width = a.line_width;
  point->fill_fraction = a.fill_fraction;
  point->use_color = a.use_color;
  point->have_x_errorbar = false;
  point->have_y_errorbar = errorbar;
  point->xmin = point->xmax = point->ymin = point->ymax = 0.0;
  point->value = 0.0;
}
// x, y and, with error bars, the bar's half height, or the value coloured
// by (the two are never read together).
inline void values_to_point(const double *values, bool errorbar, bool read_value, Point *p) {
  p->x = values[0];
  p->y = values[1];
  if (read_value) p->value = values[2];
  if (errorbar) {
    p->ymin = p->y - values[2];
    p->ymax = p->y + values[2];
    p->xmin = p->xmax = 0.0;
  }
}
namespace reader_detail {
// Takes the base-10 logarithm of a value on a logarithmic axis; false when
// the value has none.
inline bool to_log(double *v) {
  if (!(*v > 0.0)) return false;
  *v = std::log10(*v);
  return true;
}

// An end of an error bar on a logarithmic axis; one at zero or below has
// no logarithm and becomes minus infinity: the bar reaches the axis's
// lower limit, where it is cut.
inline void bar_to_log(double *v) {
  if (!to_log(v)) *v = -HUGE_VAL;
}

template <typename T>
inline void exchange(T &a, T &b) {
  T t = a;
  a = b;
  b = t;
}

}  // namespace reader_detail

// Checks the point, takes logarithms and transposes; the values as read
// are left in read_x and read_y for the messages about a dropped point.
inline PointVerdict finish_point(const PointRules &rules, Point *point, double *read_x,
                                 double *read_y) {
  *read_x = point->x, *read_y = point->y;
  // A value that cannot be placed on an axis (an infinity, or a NaN in
  // a text file) would poison the bounds and the output: it is a gap.
  if (!std::isfinite(point->x) || !std::isfinite(point->y) ||
      (point->have_y_errorbar && !(std::isfinite(point->ymin) && std::isfinite(point->ymax))) ||
      (rules.check_value && !std::isfinite(point->value)))
    return POINT_NONFINITE;

  // Only a point whose own value has no logarithm is dropped; it is
  // named with the values that were read.
  bool keep = true;
  if (rules.log_axis & 1) {
    keep = reader_detail::to_log(&point->x);
    if (keep && point->have_x_errorbar)
      reader_detail::bar_to_log(&point->xmin), reader_detail::bar_to_log(&point->xmax);
  }
  if (keep && (rules.log_axis & 2)) {
    keep = reader_detail::to_log(&point->y);
    if (keep && point->have_y_errorbar)
      reader_detail::bar_to_log(&point->ymin), reader_detail::bar_to_log(&point->ymax);
  }
  if (!keep) return POINT_NOT_LOG;

  if (rules.transpose_axes) {
    reader_detail::exchange(point->x, point->y);
    reader_detail::exchange(point->xmin, point->ymin);
    reader_detail::exchange(point->xmax, point->ymax);
    reader_detail::exchange(point->have_x_errorbar, point->have_y_errorbar);
  }
  return POINT_KEPT;
}

// The messages about dropped points, counted over the whole run.
message_kind *dropped_point_kind(PointVerdict verdict);
std::string dropped_point_message(PointVerdict verdict, double read_x, double read_y);
// The text stream stopped at the word that begins at `word` (`size` bytes
// at most are looked at, up to white space); empty when there is no word.
std::string stopping_word_message(const char *input_name, const char *word, std::size_t size);
// A record cut short at the end of the stream, in the given format.
std::string truncated_message(int format);
std::string binary_nan_message();

#endif
