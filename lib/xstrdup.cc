/*
 * Copies a string, terminator included, into xmalloc memory the caller must free.
 */
#include <cstring>

#include "xmalloc.h"

char *xstrdup(const char *s) {
  const std::size_t n = std::strlen(s) + 1;
  return static_cast<char *>(std::memcpy(xmalloc(n), s, n));
}
