// dataset_names.cc: expanding a --name format.
#include "dataset_names.h"

// Checks a dataset name format and expands it, both stepping over a conversion's two characters at
// once; a lone % at the end is refused.
bool name_format_ok(const char *format) {
  for (const char *c = format; *c != '\0'; c++)
    if (*c == '%') {
      if (c[1] != 'd' && c[1] != '%') return false;
      c++;
    }
  return true;
}

std::string format_dataset_name(const char *format, int number) {
  std::string name;
  for (const char *c = format; *c != '\0'; c++) {
    if (*c == '%' && c[1] == 'd') {
      name += std::to_string(number);
      c++;
    } else if (*c == '%' && c[1] == '%') {
      name += '%';
      // Passing the second % makes "%%d" give "%d", not a number.
      c++;
    } else
      name += *c;
  }
  return name;
}
