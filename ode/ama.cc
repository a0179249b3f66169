// The adaptive fourth-order Adams-Bashforth-Moulton method. It starts, and
// restarts after every change of step size, with three Runge-Kutta-Fehlberg
// steps, which also carry it to the end of the interval.
#include <cmath>

#include "global.h"
#include "misc.h"
#include "prt.h"
#include "stperr.h"
#include "sym.h"

namespace {

// Integrates with a step size that follows the estimated error. The outer loop alternates between
// a Runge-Kutta-Fehlberg start-up, which collects the history, and a predictor-corrector loop that
// runs until the step must change or would pass tstop. Both phases share it, tstep and the history
// entries of the symbols, with base marking where the current start-up began. This weight turns
// the gap between predictor and corrector into an estimate of the corrector's error.
constexpr double corrector_weight = 19.0 / 270.0;

void restore_point() {
  for (symbol *sp = symtab; sp != nullptr; sp = sp->next) {
    sp->value[0] = sp->value[1];
    sp->prime[0] = sp->prime[1];
  }
}

}  // namespace

void ama() {
  double t = tstart;
  long base = 0;
  int extra = 1;
  bool print = true;
  double doubled = 0;

  for (;;) {
    // Start-up phase: Runge-Kutta-Fehlberg steps until four points with the
    // current step size are known.
    it = base;
    const long target = base + 3;
    bool run = true;
    if (!short_of_end(t)) {
      if (extra > 0)
        extra--;
      else
        run = false;
    }
    while (run) {
      symtab->value[0] = t;
      field();
      if (print) {
        shift_history(it - base);
        printq();
        if (it == target) break;
      }
      // Shortens the last step to land on tstop; the factor tstep makes the test work in both
      // directions.
      if (tstep * (t + tstep - tstop) > 0) tstep = tstop - t;
      rkf_step(t);
      step_decision(&t, &print, &doubled, false, true);
      if (it > target) break;
      if (short_of_end(t)) continue;
      if (extra > 0) {
        extra--;
        continue;
      }
      break;
    }

    // Multistep phase.
    if (reached(t)) return;
    bool restart = false;
    while (!restart) {
      const double tn = t + tstep;
      if (conflag) stall_check(t);
      if (tstep * (tn - tstop) > 0) {
        // The start-up phase finishes the interval from here, and print is off because this point
        // has already been printed.
        base = it;
        print = false;
        restart = true;
        break;
      }
      const double w = tstep / 24;
      for (symbol *sp = dqueue; sp != nullptr; sp = sp->next) {
        fsp = sp;
        sp->value[0] = sp->value[1] + w * (55 * sp->prime[1] - 59 * sp->prime[2] +
                                           37 * sp->prime[3] - 9 * sp->prime[4]);
        sp->approx = sp->value[0];
      }
      fsp = nullptr;
      t = tn;
      it++;
      symtab->value[0] = tn;
      field();
      for (symbol *sp = dqueue; sp != nullptr; sp = sp->next) {
        fsp = sp;
        const double yc = sp->value[1] + w * (9 * sp->prime[0] + 19 * sp->prime[1] -
                                              5 * sp->prime[2] + sp->prime[3]);
        // A zero yc would divide by zero, so the relative error then keeps its previous value.
        if (yc != 0) sp->sserr = std::fabs(1 - sp->approx / yc) * corrector_weight;
        sp->aberr = std::fabs(yc - sp->approx) * corrector_weight;
        sp->value[0] = yc + (sp->approx - yc) * corrector_weight;
      }
      fsp = nullptr;
      if (!conflag) {
        maxerr();
        const bool high = hierror() != 0;
        // Doubling discards the step just computed too, since the stored history is spaced for the
        // old step; entry 1 still holds the last accepted point.
        if (high || lowerror()) {
          tstep *= high ? 0.5 : 2;
          t = symtab->value[1];
          restore_point();
          print = false;
          base = it - 1;
          restart = true;
          break;
        }
      }
      field();
      shift_history(3);
      printq();
      if (tstep > 0 ? tn >= tstop : tn <= tstop) return;
    }
  }
}
