// Allocation that never returns null: on failure "out of memory" and the
// system's reason go to standard error and the program exits with status 1.
#ifndef VEX_XMALLOC_H
#define VEX_XMALLOC_H

#include <cstddef>

void *xmalloc(std::size_t size);
void *xrealloc(void *block, std::size_t size);
void *xcalloc(std::size_t count, std::size_t size);
char *xstrdup(const char *s);

// Makes every allocation failure of the program end the same way as in
// xmalloc: operator new and the standard containers, which would otherwise
// throw, and sizes too large to be tried. Each program calls it first.
void make_allocation_failure_fatal();

#endif
