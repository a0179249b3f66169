// Fuzz target for graph's dataset reader and data bounds. The first byte
// chooses the input format and the reader's options; the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "misc.h"
#include "reader.h"

const char *progname = "graph";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 2)
    return 0;
  const uint8_t flags = data[0];
  std::FILE *stream = fmemopen(const_cast<uint8_t *>(data + 1), size - 1, "r");
  if (stream == nullptr)
    return 0;
  // The reader's messages about the input would only fill the log.
  static std::FILE *quiet = std::fopen("/dev/null", "w");
  std::FILE *saved_stderr = stderr;
  stderr = quiet;
  const int format = flags % 6;
  const bool auto_abscissa = flags & 0x08;
  const bool transpose = flags & 0x10;
  const int log_axis = (flags >> 5) & 3;
  const int linemode = (flags & 0x80) ? 0 : 1;
  Reader *reader = new_reader(stream, format, auto_abscissa, 0.5, -1.0, transpose,
                              log_axis, true, 0, 0.03, "ZapfDingbats", linemode,
                              -0.001, (flags & 0x40) ? 0.5 : -1.0, false);
  // Text that begins as a table is read as one.
  reader_set_input_name(reader, "fuzz");
  int capacity = 16, count = 0;
  Point *points = static_cast<Point *>(std::malloc(capacity * sizeof(Point)));
  read_file(reader, &points, &capacity, &count);
  // Bounds with and without given limits, in each clip mode.
  for (int clip = 0; clip < 3; clip++)
    {
      double x_min = -1, y_min = -1, x_max = 1, y_max = 1;
      array_bounds(points, count, transpose, clip, &x_min, &y_min, &x_max, &y_max,
                   clip != 0, false, clip == 2, clip == 1);
      if (x_min != x_min || y_min != y_min || x_max != x_max || y_max != y_max)
        std::abort();  // the reader must never let a NaN through
    }
  std::free(points);
  delete_reader(reader);
  std::fclose(stream);
  stderr = saved_stderr;
  return 0;
}
