// Files for the stream tests: a temporary file holding given bytes, read
// back through the reader, and what a writer wrote.
#ifndef STREAM_TEST_UTIL_H
#define STREAM_TEST_UTIL_H

#include "stream.h"

#include <cstdio>
#include <string>
#include <vector>

// A temporary file positioned at its start, closed on destruction.
struct temp_file {
  FILE *fp;
  explicit temp_file(const std::string &bytes = "") : fp(std::tmpfile()) {
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fflush(fp);
    std::rewind(fp);
  }
  ~temp_file() { std::fclose(fp); }
  std::string contents() const {
    std::fflush(fp);
    std::rewind(fp);
    std::string s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) s.append(buf, n);
    return s;
  }
};

template <typename T>
std::string bytes_of(const std::vector<T> &values) {
  return std::string(reinterpret_cast<const char *>(values.data()), values.size() * sizeof(T));
}

// Every event of a stream read with records of n values: "1 2|" per record,
// "/" per dataset end, and the final status as "END", "TRUNC", "NAN".
inline std::string read_all(const std::string &bytes, int format, std::size_t n) {
  temp_file f(bytes);
  stream_reader r;
  stream_reader_init(&r, f.fp, format);
  std::vector<double> v;
  std::string out;
  for (;;) {
    stream_status s = stream_read_record(&r, &v, n);
    if (s == STREAM_OK) {
      for (std::size_t k = 0; k < v.size(); ++k) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%.17g", k ? " " : "", v[k]);
        out += buf;
      }
      out += "|";
    } else if (s == STREAM_DATASET_END) {
      out += "/";
    } else {
      out += s == STREAM_END         ? "END"
             : s == STREAM_TRUNCATED ? "TRUNC"
             : s == STREAM_NAN       ? "NAN"
                                     : "ERR";
      return out;
    }
  }
}

#endif
