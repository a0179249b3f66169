// Real-time interpolation: each interval is filled by the cubic Hermite
// polynomial whose end slopes are local (Bessel) slopes, so only a window of
// four points is held and output follows input point by point.
#ifndef SPLINE_BESSEL_H
#define SPLINE_BESSEL_H

#include "io.h"

// Processes one dataset of `in`, writing the points of the grid
// t_first + k*s that fall inside it. Returns 1 when the dataset ended at a
// separator (more may follow) and 0 at the end of the input.
int do_bessel(point_reader *in, double t_first, double t_last, double s, int precision,
              bool suppress_abscissa);

// Writes the grid points of the interval [ta, tb) (closed when `last`) with
// ordinate vectors ya, yb and slope vectors sa, sb of d components.
void do_bessel_range(double ta, double tb, const double *ya, const double *yb, const double *sa,
                     const double *sb, double t_first, double t_last, double s, int d,
                     int precision, int last, bool suppress_abscissa);

#endif
