// Every library call the interpreter makes, recorded one per line, e.g.
// "fcont 1 2" or "label \"text\"".
#ifndef PLOT_TEST_FAKE_VEX_H
#define PLOT_TEST_FAKE_VEX_H

#include <string>

#include "vex.h"

extern std::string vex_calls;

#endif
