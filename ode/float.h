// Run-time error reports: the evaluator's domain errors, errors of the
// mathematics library (found from errno and the floating-point exception
// flags, since the library has no error hook) and the arithmetic trap.
#ifndef ODE_FLOAT_H
#define ODE_FLOAT_H

// Kinds of mathematics error.
enum { ME_DOMAIN = 1, ME_SING, ME_OVERFLOW, ME_UNDERFLOW, ME_TLOSS, ME_PLOSS };

// What a failing mathematics function reports.
struct math_error {
  int type;
  const char *name;
  double arg1, arg2;
  double retval;
};

int matherr(math_error *x);
void rterror(const char *message);
void rterrors(const char *format, const char *name);
void rtsquawks(const char *format, const char *name);
void fptrap(int sig);
void setflt();
void resetflt();

// Flushes the rows printed so far, so that a message follows them.
void before_message();

// Ends the current integration: control returns to its recovery point.
[[noreturn]] void abandon();

// Reports a failure of kind `type` of the function `name` and returns `value`.
double materr(int type, const char *name, double arg1, double arg2, double value);

// Calls a library function and reports what errno and the exception flags
// say went wrong, under the function's name.
double mcall1(double (*f)(double), const char *name, double x);
double mcall2(double (*f)(double, double), const char *name, double x, double y);

#endif
