// Fuzz target for the table and time-stamp readers. The first byte picks
// the delimiter (detected, comma, tab, semicolon, white space) and whether
// stamps are read through a strptime format; the rest is the input. Every
// row is read to the end; each stamp of the input's first field that
// parses is written back in ISO form and must read back the same.
#include "table.h"
#include "timestamp.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char *progname = "table_fuzz";

namespace {

void check_time(const char *text, std::size_t size) {
  double seconds;
  if (!parse_time(text, text + size, time_reading(), &seconds)) return;
  char iso[iso_time_size];
  std::size_t n = format_iso_time(iso, seconds);
  double back;
  if (std::fabs(seconds) < 1e11 &&
      (!parse_time(iso, iso + n, time_reading(), &back) || std::fabs(back - seconds) > 1e-6)) {
    std::fprintf(stderr, "the stamp %.*s does not read back from %.*s\n", int(size), text, int(n),
                 iso);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  static const char delimiters[] = {0, ',', '\t', ';', table_whitespace};
  table_settings settings;
  settings.delimiter = delimiters[(data[0] & 7) % 5];
  time_format format;
  if (data[0] & 8) {
    compile_time_format("%d/%m/%Y %H:%M:%S.%f", &format);
    settings.time.format = &format;
  }
  const char *text = reinterpret_cast<const char *>(data + 1);
  std::size_t length = size - 1;
  const char *field_end = static_cast<const char *>(std::memchr(text, ',', length));
  check_time(text, field_end ? std::size_t(field_end - text) : std::min<std::size_t>(length, 64));

  FILE *fp = std::tmpfile();
  if (!fp) return 0;
  std::fwrite(text, 1, length, fp);
  std::fflush(fp);
  std::rewind(fp);
  stream_reader r;
  stream_reader_init(&r, fp, STREAM_TEXT);
  table_reader t;
  table_open(&t, &r, settings);
  std::size_t rows = 0;
  long long line = 0;
  for (;;) {
    table_row_status s = table_read_row(&t);
    if (s == TABLE_ROW_END || s == TABLE_ROW_READ_ERROR) break;
    // Each row takes at least one byte, and lines only go forward.
    if (++rows > size || t.line < line || t.values.size() != t.columns) std::abort();
    line = t.line;
  }
  std::fclose(fp);
  return 0;
}
