// Output of result rows, single numbers and the header.
#ifndef ODE_PRT_H
#define ODE_PRT_H

#include <cstddef>

void printq();
void prval(double x);
void title();

// Formats x as prval prints it into buf (at least 64 bytes); returns the
// length.
std::size_t fmtval(char *buf, double x);

#endif
