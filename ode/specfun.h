// The special functions of the input language.
#ifndef ODE_SPECFUN_H
#define ODE_SPECFUN_H

double f_gamma(double x);
double igamma(double a, double x);
double ibeta(double a, double b, double x);
double norm(double x);
double inverf(double x);
double invnorm(double p);

#endif
