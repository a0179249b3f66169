// The fourth-order Adams-Bashforth-Moulton method with a constant step,
// started with three Runge-Kutta steps.
#include "global.h"
#include "misc.h"
#include "prt.h"
#include "sym.h"

namespace {

// Done once no more than 15/16 of a step remains, so rounding in t cannot cause an extra step.
// With tstep 0.1 and tstop 1, t = 0.9 gives 0.99375 and goes on, while t = 1.0 stops.
bool multistep_done(double t) {
  const double h = tstep;
  return h > 0 ? t + h * 0.9375 >= tstop : t + h * 0.9375 <= tstop;
}

}  // namespace

void am() {
  const double t0 = tstart;
  const double w = tstep / 24;
  it = 0;
  double t = t0;
  if (!fixed_end(t)) {
    for (;;) {
      symtab->value[0] = symtab->value[1] = t;
      field();
      shift_history(it);
      printq();
      // The predictor below reads slopes at four points, so the start-up ends here with the fourth
      // evaluated and t at t0 + 3 * tstep.
      if (it == 3) break;
      rk_step(t);
      it++;
      t = t0 + it * tstep;
      if (fixed_end(t)) break;
    }
  }
  if (multistep_done(t)) return;
  do {
    for (symbol *sp = dqueue; sp != nullptr; sp = sp->next) {
      fsp = sp;
      sp->value[0] = sp->value[1] + w * (55 * sp->prime[1] - 59 * sp->prime[2] + 37 * sp->prime[3] -
                                         9 * sp->prime[4]);
    }
    fsp = nullptr;
    it++;
    t = t0 + it * tstep;
    symtab->value[0] = symtab->value[1] = t;
    field();
    for (symbol *sp = dqueue; sp != nullptr; sp = sp->next) {
      fsp = sp;
      sp->value[0] = sp->value[1] +
                     w * (9 * sp->prime[0] + 19 * sp->prime[1] - 5 * sp->prime[2] + sp->prime[3]);
    }
    fsp = nullptr;
    // Evaluated again at the corrected values, so that the history takes their slopes and not the
    // predicted ones.
    field();
    shift_history(3);
    printq();
  } while (!multistep_done(t));
}
