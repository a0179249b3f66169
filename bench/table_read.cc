// The table reader against the plain-text reader of the same library, on
// the same numbers: `table_read table FILE` reads FILE as a table, and
// `table_read text FILE COLUMNS` reads it as plain text records of COLUMNS
// values. Both print the sum of what they read, so that nothing is left out.
#include "stream.h"
#include "table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char *progname = "table_read";

int main(int argc, char **argv) {
  if (argc < 3) return 2;
  FILE *fp = std::fopen(argv[2], "r");
  if (!fp) return 2;
  stream_reader r;
  stream_reader_init(&r, fp, STREAM_TEXT);
  double sum = 0;
  long long rows = 0;
  if (std::strcmp(argv[1], "table") == 0) {
    table_reader t;
    table_open(&t, &r, table_settings());
    for (;;) {
      table_row_status s = table_read_row(&t);
      if (s == TABLE_ROW_END || s == TABLE_ROW_READ_ERROR) break;
      if (s != TABLE_ROW_READ) continue;
      for (double v : t.values) sum += v;
      ++rows;
    }
  } else {
    std::size_t n = argc > 3 ? std::size_t(std::atoi(argv[3])) : 2;
    double values[64];
    for (;;) {
      stream_status s = stream_read_record(&r, values, n);
      if (s == STREAM_DATASET_END) continue;
      if (s != STREAM_OK) break;
      for (std::size_t k = 0; k < n; ++k) sum += values[k];
      ++rows;
    }
  }
  std::printf("%lld rows, sum %.17g\n", rows, sum);
  return 0;
}
