// reader_point.h: what graph's reader does with the values of one record,
// shared by the reader of a stream and the reader of a file's chunks on
// other threads (chunk_reader.h), so that both make the same points and
// say the same things about them.
#ifndef GRAPH_READER_POINT_H
#define GRAPH_READER_POINT_H

#include <cstddef>
#include <string>

#include "point.h"
#include "repeats.h"
#include "settings.h"

// How the points of a file are placed on the axes.
struct PointRules {
  int log_axis = 0;  // 1: first value read is logarithmic, 2: second
  bool transpose_axes = false;
};

enum PointVerdict {
  POINT_KEPT,
  POINT_NONFINITE,  // a value cannot be placed on an axis: a gap
  POINT_NOT_LOG,    // a value on a log axis has no logarithm: a gap
};

// A point's attributes before its values are read.
void stamp_point(const DatasetAttributes &a, bool errorbar, Point *p);
// x, y and, with error bars, the bar's half height.
inline void values_to_point(const double *values, bool errorbar, Point *p) {
  p->x = values[0];
  p->y = values[1];
  if (errorbar) {
    p->ymin = p->y - values[2];
    p->ymax = p->y + values[2];
    p->xmin = p->xmax = 0.0;
  }
}
// Checks the point, takes logarithms and transposes; the values as read
// are left in read_x and read_y for the messages about a dropped point.
PointVerdict finish_point(const PointRules &rules, Point *p, double *read_x, double *read_y);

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
