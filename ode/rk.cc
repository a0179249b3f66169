// The classical fourth-order Runge-Kutta method with a constant step.
#include "global.h"
#include "misc.h"
#include "prt.h"
#include "sym.h"

// Carries the solution from tstart by equal steps until fixed_end stops it. Each pass of rk
// evaluates the derivatives at t, keeps the point, prints it and then calls rk_step. That order
// matters: rk_step takes its first slope from prime[0] and builds every stage on value[1], while
// overwriting value[0].
void rk_step(double t) {
  const double h = tstep;
  for (symbol *sp = dqueue; sp != nullptr; sp = sp->next) {
    fsp = sp;
    sp->k[0] = h * sp->prime[0];
    sp->value[0] = sp->value[1] + sp->k[0] * 0.5;
  }
  fsp = nullptr;
  symtab->value[0] = t + h * 0.5;
  field();
  for (symbol *sp = dqueue; sp != nullptr; sp = sp->next) {
    fsp = sp;
    sp->k[1] = h * sp->prime[0];
    sp->value[0] = sp->value[1] + sp->k[1] * 0.5;
  }
  fsp = nullptr;
  symtab->value[0] = t + h * 0.5;
  field();
  for (symbol *sp = dqueue; sp != nullptr; sp = sp->next) {
    fsp = sp;
    sp->k[2] = h * sp->prime[0];
    sp->value[0] = sp->value[1] + sp->k[2];
  }
  fsp = nullptr;
  symtab->value[0] = t + h;
  field();
  for (symbol *sp = dqueue; sp != nullptr; sp = sp->next) {
    fsp = sp;
    sp->k[3] = h * sp->prime[0];
    sp->value[0] = sp->value[1] + (1.0 / 6.0) * (sp->k[0] + 2 * sp->k[1] + 2 * sp->k[2] + sp->k[3]);
  }
  fsp = nullptr;
}

void rk() {
  const double t0 = tstart;
  it = 0;
  double t = t0;
  if (fixed_end(t)) return;
  do {
    symtab->value[0] = symtab->value[1] = t;
    field();
    keep_point();
    printq();
    rk_step(t);
    it++;
    // Taken from the step count, so rounding errors of repeated addition do not pile up.
    t = t0 + it * tstep;
  } while (!fixed_end(t));
}
