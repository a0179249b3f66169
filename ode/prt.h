// Output of result rows, single numbers and the header.
#ifndef ODE_PRT_H
#define ODE_PRT_H

#include <cstddef>

void printq();
void prval(double x);
void title();

// ode's message for standard output that cannot be written; check_output
// ends the run with it once a write has failed.
extern const char *const ode_output_error_format;
void check_output();

// Formats x as prval prints it into buf (at least 64 bytes); returns the
// length.
std::size_t fmtval(char *buf, double x);

#endif
