// Writes a polyline of N points through the plotter library in a format
// ("svg" or "ps") to standard output.  vector_api FORMAT N
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vex.h"

int main(int argc, char **argv) {
  if (argc != 3) return 2;
  long n = std::atol(argv[2]);
  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "MAX_LINE_LENGTH", "100000000");
  Plotter *p = vx_newpl_r(argv[1], nullptr, stdout, stderr, params);
  if (p == nullptr) return 1;
  vx_openpl_r(p);
  vx_fspace_r(p, 0, 0, 1000, 1000);
  vx_fmove_r(p, 0, 0);
  for (long i = 0; i < n; i++) vx_fcont_r(p, (i % 1000) + 0.25, (i * 7 % 1000) + 0.5);
  vx_closepl_r(p);
  return vx_deletepl_r(p) < 0;
}
