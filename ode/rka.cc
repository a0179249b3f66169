// The adaptive Runge-Kutta-Fehlberg method of orders 4 and 5.
#include <cmath>

#include "global.h"
#include "misc.h"
#include "prt.h"
#include "stperr.h"
#include "sym.h"

namespace {

// Fehlberg's coefficients.
constexpr double a2 = 1.0 / 4.0, a3 = 3.0 / 8.0, a4 = 12.0 / 13.0, a6 = 1.0 / 2.0;
// The constants hold magnitudes only; their signs are written out in the sums of rkf_step, so the
// two must change together.
constexpr double b21 = 1.0 / 4.0;
constexpr double b31 = 3.0 / 32.0, b32 = 9.0 / 32.0;
constexpr double b41 = 1932.0 / 2197.0, b42 = 7200.0 / 2197.0, b43 = 7296.0 / 2197.0;
constexpr double b51 = 439.0 / 216.0, b52 = 8.0, b53 = 3680.0 / 513.0, b54 = 845.0 / 4104.0;
constexpr double b61 = 8.0 / 27.0, b62 = 2.0, b63 = 3544.0 / 2565.0, b64 = 1859.0 / 4104.0,
                 b65 = 11.0 / 40.0;
constexpr double c1 = 25.0 / 216.0, c3 = 1408.0 / 2565.0, c4 = 2197.0 / 4104.0, c5 = 1.0 / 5.0;
constexpr double d1 = 16.0 / 135.0, d3 = 6656.0 / 12825.0, d4 = 28561.0 / 56430.0, d5 = 9.0 / 50.0,
                 d6 = 2.0 / 55.0;

// Undoes a trial step. Without it the keep_point call that opens the next pass of rka would record
// the trial values as accepted.
void restore_values(symbol *from) {
  for (symbol *sp = from; sp != nullptr; sp = sp->next) sp->value[0] = sp->value[1];
}

}  // namespace

// Needs prime[0] evaluated at the accepted point and value[1] holding that point. Each stage turns
// the last derivatives into k, rebuilds the trial values from value[1], and only then calls field,
// so no derivative sees a half-updated set.
void rkf_step(double t) {
  symbol *sp;
  for (sp = dqueue; sp != nullptr; sp = sp->next) {
    fsp = sp;
    sp->k[0] = tstep * sp->prime[0];
    sp->value[0] = sp->value[1] + sp->k[0] * b21;
  }
  fsp = nullptr;
  symtab->value[0] = t + tstep * a2;
  field();
  for (sp = dqueue; sp != nullptr; sp = sp->next) {
    fsp = sp;
    sp->k[1] = tstep * sp->prime[0];
    sp->value[0] = sp->value[1] + (sp->k[0] * b31 + sp->k[1] * b32);
  }
  fsp = nullptr;
  symtab->value[0] = t + tstep * a3;
  field();
  for (sp = dqueue; sp != nullptr; sp = sp->next) {
    fsp = sp;
    sp->k[2] = tstep * sp->prime[0];
    sp->value[0] = sp->value[1] + (sp->k[0] * b41 - sp->k[1] * b42 + sp->k[2] * b43);
  }
  fsp = nullptr;
  symtab->value[0] = t + tstep * a4;
  field();
  for (sp = dqueue; sp != nullptr; sp = sp->next) {
    fsp = sp;
    sp->k[3] = tstep * sp->prime[0];
    sp->value[0] =
        sp->value[1] + (sp->k[0] * b51 - sp->k[1] * b52 + sp->k[2] * b53 - sp->k[3] * b54);
  }
  fsp = nullptr;
  symtab->value[0] = t + tstep;
  field();
  for (sp = dqueue; sp != nullptr; sp = sp->next) {
    fsp = sp;
    sp->k[4] = tstep * sp->prime[0];
    sp->value[0] = sp->value[1] + (-sp->k[0] * b61 + sp->k[1] * b62 - sp->k[2] * b63 +
                                   sp->k[3] * b64 - sp->k[4] * b65);
  }
  fsp = nullptr;
  // The last stage lies at mid-step, so the independent variable is left there and the caller must
  // set it again.
  symtab->value[0] = t + tstep * a6;
  field();
  for (sp = dqueue; sp != nullptr; sp = sp->next) {
    fsp = sp;
    sp->k[5] = tstep * sp->prime[0];
    // Fourth-order result from the same stages; its distance from the fifth-order value[0] is the
    // error estimate. With approx 1.98 and value 2, sserr is 0.01 and aberr 0.02.
    sp->approx = sp->value[1] + (sp->k[0] * c1 + sp->k[2] * c3 + sp->k[3] * c4 - sp->k[4] * c5);
    sp->value[0] = sp->value[1] +
                   (sp->k[0] * d1 + sp->k[2] * d3 + sp->k[3] * d4 - sp->k[4] * d5 + sp->k[5] * d6);
    // A zero value would divide by zero, so sserr then keeps its earlier content.
    if (sp->value[0] != 0) sp->sserr = std::fabs(1 - sp->approx / sp->value[0]);
    sp->aberr = std::fabs(sp->value[0] - sp->approx);
  }
  fsp = nullptr;
}

bool step_decision(double *t, bool *print, double *doubled, bool reset_doubled, bool restore_all) {
  if (!conflag && !reached(*t)) {
    *print = true;
    maxerr();
    if (hierror()) {
      tstep *= 0.5;
      restore_values(restore_all ? symtab : dqueue);
      *print = false;
      return false;
    }
    // Remembering the step that was doubled prevents an endless cycle: 0.1 is doubled to 0.2, 0.2
    // is rejected and halved, and 0.1 is then accepted although its error is still low.
    if (lowerror() && *doubled != tstep) {
      *doubled = tstep;
      tstep *= 2;
      restore_values(dqueue);
      *print = false;
      return false;
    }
  }
  // A constant step too small to change t would never reach the end; at the
  // end itself the final pass may take such a step harmlessly.
  if (conflag && !reached(*t)) stall_check(*t);
  *t += tstep;
  it++;
  *print = true;
  if (reset_doubled) *doubled = 0;
  return true;
}

void rka() {
  it = 0;
  double t = tstart;
  // Grants one more pass after t arrives at tstop, because a point is evaluated, kept and printed
  // only at the top of the loop.
  int extra = short_of_end(t) ? 1 : 0;
  bool print = true;
  double doubled = 0;
  for (;;) {
    symtab->value[1] = symtab->value[0] = t;
    field();
    keep_point();
    if (print) printq();
    // Clips a step that would overshoot, in either direction: at t = 0.9 with tstop = 1, a step of
    // 0.3 becomes 0.1. At tstop itself it becomes 0.
    if (tstep * (t + tstep - tstop) > 0) tstep = tstop - t;
    rkf_step(t);
    // The result can be ignored: after a rejection t is unchanged, and the next pass recomputes
    // the derivatives there with the new step.
    step_decision(&t, &print, &doubled, true, false);
    if (short_of_end(t)) continue;
    if (extra > 0) {
      extra--;
      continue;
    }
    return;
  }
}
