// Fuzz target for graph's dataset reader and data bounds. The first byte
// chooses the input format and the reader's options; the rest is the stream,
// collected into the point store that graph draws from.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "misc.h"
#include "reader.h"

const char *progname = "graph";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  const uint8_t flags = data[0];
  std::FILE *stream = fmemopen(const_cast<uint8_t *>(data + 1), size - 1, "r");
  if (stream == nullptr) return 0;
  // The reader's messages about the input would only fill the log.
  static std::FILE *quiet = std::fopen("/dev/null", "w");
  std::FILE *saved_stderr = stderr;
  stderr = quiet;
  ReaderSettings settings;
  settings.format = flags % 6;
  settings.auto_abscissa = flags & 0x08;
  settings.delta_x = 0.5;
  settings.initial_abscissa = -1.0;
  DatasetAttributes attrs;
  attrs.linemode = (flags & 0x80) ? 0 : 1;
  attrs.fill_fraction = (flags & 0x40) ? 0.5 : -1.0;
  ReaderAxes axes;
  axes.transpose_axes = flags & 0x10;
  axes.log_x = flags & 0x20;
  axes.log_y = flags & 0x40;
  Reader *reader = new_reader(stream, settings, attrs, axes);
  // Text that begins as a table is read as one.
  reader_set_input_name(reader, "fuzz");
  PointStore points;
  std::vector<Dataset> datasets;
  read_file(reader, &points, &datasets);
  // Bounds with and without given limits, in each clip mode, by both
  // walks of the store.
  for (int clip = 0; clip < 3; clip++) {
    BoundsRequest r;
    r.x.min = r.y.min = -1;
    r.x.max = r.y.max = 1;
    r.x.spec_min = clip != 0;
    r.x.spec_max = clip == 2;
    r.y.spec_max = clip == 1;
    r.transpose_axes = axes.transpose_axes;
    r.clip_mode = clip;
    const View v = data_bounds(points, r), w = data_bounds_by_point(points, r);
    if (v.x_min != v.x_min || v.y_min != v.y_min || v.x_max != v.x_max || v.y_max != v.y_max)
      std::abort();  // the reader must never let a NaN through
    if (v.x_min != w.x_min || v.y_min != w.y_min || v.x_max != w.x_max || v.y_max != w.y_max)
      std::abort();  // the walk's shortcuts must not change the bounds
  }
  delete_reader(reader);
  std::fclose(stream);
  stderr = saved_stderr;
  return 0;
}
