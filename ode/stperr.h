// Step-error tests of the adaptive methods.
#ifndef ODE_STPERR_H
#define ODE_STPERR_H

void maxerr();
int hierror();
int lowerror();
// Abandons the run when a step of the current size no longer changes t.
void stall_check(double t);

#endif
