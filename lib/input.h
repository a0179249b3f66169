// Opening a named input file.
#ifndef VEX_INPUT_H
#define VEX_INPUT_H

#include <cstdio>

// fopen(name, mode), except that a directory is refused with errno set to
// EISDIR: it opens, but reading it fails at once, and drawing it as an
// empty input would hide the mistake.
std::FILE *open_input(const char *name, const char *mode);

#endif
