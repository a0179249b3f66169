// Run-time error reports. A report made while a derivative is being
// computed names the variable and abandons the integration; outside an
// integration it is only printed and the caller goes on.
#include "float.h"

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdio>

#include "global.h"
#include "progname.h"
#include "sym.h"

void abandon() { siglongjmp(mark, 1); }

void before_message() {
  // Rows written to a file wait in the buffer; they come before the message.
  std::fflush(stdout);
}

void rterror(const char *message) {
  before_message();
  if (fsp == nullptr) {
    std::fprintf(stderr, "%s: %s\n", progname, message);
    return;
  }
  std::fprintf(stderr, "%s: %s while calculating %.*s'\n", progname, message, NAMMAX, fsp->name);
  abandon();
}

void rterrors(const char *format, const char *name) {
  before_message();
  std::fprintf(stderr, "%s: ", progname);
  std::fprintf(stderr, format, name);
  if (fsp != nullptr) {
    std::fprintf(stderr, " while calculating %.*s'\n", NAMMAX, fsp->name);
    abandon();
  }
  std::fputc('\n', stderr);
}

void rtsquawks(const char *format, const char *name) {
  before_message();
  std::fprintf(stderr, "%s: ", progname);
  std::fprintf(stderr, format, name);
  if (fsp != nullptr) std::fprintf(stderr, " while calculating %.*s'", NAMMAX, fsp->name);
  std::fputc('\n', stderr);
}

int matherr(math_error *x) {
  switch (x->type) {
    case ME_DOMAIN: rterrors("domain error in %s", x->name); break;
    case ME_SING: rterrors("singularity error in %s", x->name); break;
    case ME_OVERFLOW: rterrors("range error (overflow) in %s", x->name); break;
    case ME_UNDERFLOW: rtsquawks("range error (underflow) in %s", x->name); break;
    case ME_TLOSS: rterrors("range error (total loss of significance) in %s", x->name); break;
    case ME_PLOSS: rterrors("range error (partial loss of significance) in %s", x->name); break;
    default: rterrors("unknown error in %s", x->name); break;
  }
  return 1;
}

double materr(int type, const char *name, double arg1, double arg2, double value) {
  math_error x{type, name, arg1, arg2, value};
  matherr(&x);
  return x.retval;
}

namespace {

// The kind of error a library call left behind, or 0.
int errkind(double result) {
  const int err = errno;
  if (err == EDOM) return ME_DOMAIN;
  if (err == ERANGE) {
    if (std::isinf(result)) return std::fetestexcept(FE_DIVBYZERO) ? ME_SING : ME_OVERFLOW;
    return std::fabs(result) < DBL_MIN ? ME_UNDERFLOW : 0;
  }
  const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (flags & FE_INVALID) return ME_DOMAIN;
  if (flags & FE_DIVBYZERO) return ME_SING;
  if (flags & FE_OVERFLOW) return ME_OVERFLOW;
  return 0;
}

}  // namespace

double mcall1(double (*f)(double), const char *name, double x) {
  std::feclearexcept(FE_ALL_EXCEPT);
  errno = 0;
  const double r = f(x);
  const int kind = errkind(r);
  return kind != 0 ? materr(kind, name, x, 0, r) : r;
}

double mcall2(double (*f)(double, double), const char *name, double x, double y) {
  std::feclearexcept(FE_ALL_EXCEPT);
  errno = 0;
  const double r = f(x, y);
  const int kind = errkind(r);
  return kind != 0 ? materr(kind, name, x, y, r) : r;
}

void fptrap(int) {
  // The trapping operation must never be resumed: abandon the run even when
  // no variable is being computed.
  rterror("arithmetic exception");
  abandon();
}

void setflt() {
  if (std::signal(SIGFPE, SIG_IGN) != SIG_IGN) std::signal(SIGFPE, fptrap);
}

void resetflt() {
  if (std::signal(SIGFPE, SIG_IGN) != SIG_IGN) std::signal(SIGFPE, SIG_DFL);
}
