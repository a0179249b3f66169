// The numerical core of spline: fitting an interpolating spline (cubic, under
// tension, periodic, with end conditions) through one ordinate component and
// evaluating it.
#ifndef SPLINE_FIT_H
#define SPLINE_FIT_H

// Second-derivative values z[0..n] of the spline through (t[i], y[i]),
// i = 0..n, n >= 1 intervals. For sigma < 0 z holds their negatives. End
// conditions z[0] = k*z[1], z[n] = k*z[n-1] (k = 0 for a periodic spline,
// whose data must carry one appended point, see do_spline). A singular
// problem prints a message and exits with status 1.
void fit(int n, const double t[], const double y[], double z[], double k, double sigma,
         int periodic);

// The spline's value at x; n is the number of intervals of the data.
double interpolate(int n, const double t[], const double y[], const double z[], double x,
                   double sigma, int periodic);

// The same, starting the interval search at *hint (an interval index kept
// between calls); evaluation at a run of nearby abscissas then needs no
// search. The result is the same as interpolate's.
double interpolate_near(int n, const double t[], const double y[], const double z[], double x,
                        double sigma, int periodic, int *hint);

// 1 if t[0..n] is strictly increasing or strictly decreasing, else 0.
int is_monotonic(int n, const double t[]);

// Truncated series used for small arguments, where the closed forms lose
// precision.
double sinh_func(double x);
double tanh_func(double x);
double sin_func(double x);
double tan_func(double x);
double quotient_sinh_func(double a, double b);
double quotient_sin_func(double a, double b);

#endif
