// Step-error tests: the largest error estimates of a step, and whether the
// step size must shrink, may grow, or cannot be made small enough.
#include "stperr.h"

#include <cmath>
#include <cstdio>

#include "float.h"
#include "global.h"
#include "progname.h"
#include "sym.h"

// Judges a finished step by its largest errors. maxerr gathers them from the integrated variables
// into shared globals, so it must run before hierror, which asks for a smaller step or abandons
// the run, and lowerror, which permits a larger one.
void maxerr() {
  ssemax = 0;
  abemax = 0;
  ssesym = abesym = nullptr;
  for (symbol *sp = dqueue; sp != nullptr; sp = sp->next) {
    if (ssemax < sp->sserr) {
      ssemax = sp->sserr;
      ssesym = sp;
    }
    if (abemax < sp->aberr) {
      abemax = sp->aberr;
      abesym = sp;
    }
  }
}

void stall_check(double t) {
  // A zero step is let through; otherwise 1e-17 at t = 1 is lost in rounding.
  if (t + tstep == t && tstep != 0) {
    before_message();
    std::fprintf(stderr, "%s: %s\n", progname, "step size below lower limit");
    abandon();
  }
}

int hierror() {
  const double h = tstep;
  const double t = symtab->value[1];
  stall_check(t);
  if (ssemax <= ssmax && abemax <= abmax) return 0;
  // Below hmin no further halving is asked for: sflag accepts the step despite its error,
  // otherwise the run ends.
  if (std::fabs(h) >= std::fabs(hmin)) return 1;
  if (sflag) return 0;
  before_message();
  if (ssemax > ssmax)
    std::fprintf(stderr, "%s: relative error limit exceeded while calculating %.*s'\n", progname,
                 NAMMAX, ssesym->name);
  else
    std::fprintf(stderr, "%s: absolute error limit exceeded while calculating %.*s'\n", progname,
                 NAMMAX, abesym->name);
  abandon();
}

int lowerror() {
  // One error below its minimum is enough.
  return ((ssemax < ssmin || abemax < abmin) && std::fabs(tstep) <= std::fabs(hmax)) ? 1 : 0;
}
