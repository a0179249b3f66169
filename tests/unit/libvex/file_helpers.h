// What the tests that write files through the API share: a temporary
// directory for the run, and reading a file whole.
#ifndef VEXDRAW_FILE_HELPERS_H
#define VEXDRAW_FILE_HELPERS_H

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

// A directory made once per test program, named from `prefix`.
inline std::string make_temp_dir(const char *prefix) {
  std::string tmpl = std::string("/tmp/") + prefix + "_XXXXXX";
  const char *d = mkdtemp(tmpl.data());
  return std::string(d ? d : "/tmp");
}

inline std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

#endif
