// Fuzz target for the dataset stream readers. The first byte picks the
// encoding and the record length; the rest is the stream. Every record is
// read to the end of the stream, and the text number scanner is checked
// against "%lf" itself on the start of the input.
#include "stream.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

const char *progname = "stream_fuzz";

namespace {

void check_scanner(const std::uint8_t *data, std::size_t size) {
  std::string text(reinterpret_cast<const char *>(data), std::min<std::size_t>(size, 64));
  text.resize(std::strlen(text.c_str()));
  double want = 0, got = 0;
  int consumed = -1;
  int converted = std::sscanf(text.c_str(), "%lf%n", &want, &consumed);
  std::size_t n = scan_double(text.data(), text.data() + text.size(), &got);
  bool same = converted == 1 ? n == std::size_t(consumed) &&
                                   (std::isnan(want) ? std::isnan(got)
                                                     : std::memcmp(&want, &got, sizeof got) == 0)
                             : n == 0;
  if (!same) {
    std::fprintf(stderr, "scan_double differs from %%lf on \"%s\"\n", text.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  int format = data[0] & 3;
  std::size_t n = 1 + (data[0] >> 2) % 8;
  check_scanner(data + 1, size - 1);

  FILE *fp = std::tmpfile();
  if (!fp) return 0;
  std::fwrite(data + 1, 1, size - 1, fp);
  std::fflush(fp);
  std::rewind(fp);
  stream_reader r;
  stream_reader_init(&r, fp, format);
  std::vector<double> record;
  std::size_t events = 0;
  for (;;) {
    stream_status s = stream_read_record(&r, &record, n);
    if (s == STREAM_OK && record.size() != n) std::abort();
    if (s != STREAM_OK && s != STREAM_DATASET_END) break;
    // Each record and each dataset end takes at least one byte of input.
    if (++events > size) std::abort();
  }
  // The side-file reader, again from the start.
  stream_rewind(&r);
  double v;
  while (stream_read_value(&r, &v) == STREAM_OK) {
  }
  std::fclose(fp);
  return 0;
}
