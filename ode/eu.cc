// Euler's method with a constant step.
#include "global.h"
#include "misc.h"
#include "prt.h"
#include "sym.h"

// Advances each variable on dqueue by tstep times its derivative, after field() and printq() have
// dealt with the current point, until fixed_end() says stop.
void eu() {
  const double t0 = tstart;
  it = 0;
  double t = t0;
  if (fixed_end(t)) return;
  do {
    symtab->value[0] = symtab->value[1] = t;
    field();
    keep_point();
    printq();
    const double h = tstep;
    for (symbol *sp = dqueue; sp != nullptr; sp = sp->next) {
      fsp = sp;
      sp->value[0] = sp->value[1] + h * sp->prime[0];
    }
    fsp = nullptr;
    it++;
    t = t0 + it * tstep;
  } while (!fixed_end(t));
}
