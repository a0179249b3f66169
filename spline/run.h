// The two ways of processing spline's inputs: a global spline per dataset,
// or the real-time filter.
#ifndef SPLINE_RUN_H
#define SPLINE_RUN_H

#include "settings.h"

// Each processes the named files in order ("-" is standard input), or
// standard input when there are none, and returns the exit status.
int run_spline(const spline_settings *s, int nfiles, char *const files[]);
int run_filter(spline_settings *s, int nfiles, char *const files[]);

#endif
