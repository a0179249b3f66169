// Step-error tests of the adaptive methods.
#ifndef ODE_STPERR_H
#define ODE_STPERR_H

void maxerr();
int hierror();
int lowerror();

#endif
