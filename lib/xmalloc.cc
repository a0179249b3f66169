// Allocation that never returns null. A failure is fatal everywhere in the
// suite: no program tries to go on without the memory it asked for.
#include "xmalloc.h"

#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void out_of_memory() {
  std::perror("out of memory");
  std::exit(1);
}
}  // namespace

void *xmalloc(std::size_t size) {
  void *p = std::malloc(size != 0 ? size : 1);
  if (p == nullptr) out_of_memory();
  return p;
}

void *xrealloc(void *block, std::size_t size) {
  void *p = block != nullptr ? std::realloc(block, size != 0 ? size : 1)
                             : std::malloc(size != 0 ? size : 1);
  if (p == nullptr) out_of_memory();
  return p;
}

void *xcalloc(std::size_t count, std::size_t size) {
  void *p = std::calloc(count != 0 ? count : 1, size != 0 ? size : 1);
  if (p == nullptr) out_of_memory();
  return p;
}
