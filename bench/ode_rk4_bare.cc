// A hand-written classical Runge-Kutta loop for the Lorenz system, the peer
// of `ode -R 0.001` with `print t, x, y, z every 100` in bench/ode_speed.sh.
// It evaluates the same expressions in the same order, so its rows must be
// byte for byte those of ode.
#include <cstdio>

namespace {

const double sigma = 10, rho = 28, beta = 8.0 / 3.0;

void deriv(const double u[3], double d[3]) {
  d[0] = sigma * (u[1] - u[0]);
  d[1] = u[0] * (rho - u[2]) - u[1];
  d[2] = u[0] * u[1] - beta * u[2];
}

void row(double t, const double u[3]) { std::printf("%.7g %.7g %.7g %.7g\n", t, u[0], u[1], u[2]); }

}  // namespace

int main() {
  const double t0 = 0, t1 = 100, h = 0.001;
  double u[3] = {1, 1, 1}, d[3], k1[3], k2[3], k3[3], k4[3], v[3];
  for (long it = 0;; it++) {
    const double t = t0 + it * h;
    if (t - h * 0.0625 >= t1) break;
    deriv(u, d);
    if (it % 100 == 0 || t >= t1 - h * 0.0625) row(t, u);
    for (int i = 0; i < 3; i++) k1[i] = h * d[i], v[i] = u[i] + k1[i] * 0.5;
    deriv(v, d);
    for (int i = 0; i < 3; i++) k2[i] = h * d[i], v[i] = u[i] + k2[i] * 0.5;
    deriv(v, d);
    for (int i = 0; i < 3; i++) k3[i] = h * d[i], v[i] = u[i] + k3[i];
    deriv(v, d);
    for (int i = 0; i < 3; i++) {
      k4[i] = h * d[i];
      u[i] = u[i] + (1.0 / 6.0) * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
    }
  }
  std::printf("\n");
  return 0;
}
