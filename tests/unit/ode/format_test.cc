// Numbers in rows must be byte for byte what the printf conversions give.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "ode/global.h"
#include "ode/prt.h"

namespace {

// The text's extent comes from what fmtval returns, not from a terminator, so a wrong length fails
// the comparison too.
std::string ours(double x) {
  char buf[128];
  return std::string(buf, fmtval(buf, x));
}

std::string short_format(double x) {
  char buf[128];
  std::string s;
  // -0.0 and NaN are not below zero, so their sign is left to printf.
  if (x < 0) {
    s = "-";
    x = -x;
  }
  std::snprintf(buf, sizeof buf, "%.7g", x);
  if (buf[0] == '.') s += "0";
  return s + buf;
}

// Width and precision are read from the globals fwd and prec, so both must be set before the call.
std::string exp_format(double x) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%*.*e", fwd, prec, x);
  return buf;
}

std::vector<double> samples() {
  std::vector<double> v = {0.0,       -0.0,     1,         -1,       0.5,       1e-5,
                           1e-4,      123456.7, 1234567,   12345678, 9999999.5, 0.00001234565,
                           2.5e-308,  DBL_MIN,  DBL_MAX,   -DBL_MAX, 4.9e-324,  INFINITY,
                           -INFINITY, NAN,      -NAN,      0.1,      1.0 / 3,   2.0 / 3,
                           9.9999995, 99999995, 0.99999995};
  // The fixed seed gives every call the same samples. Exponents near -320 yield subnormals or
  // zero, and raw bit patterns add NaNs.
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> mant(-10, 10);
  std::uniform_int_distribution<int> expo(-320, 308);
  std::uniform_int_distribution<unsigned long long> bits;
  for (int i = 0; i < 20000; i++) {
    v.push_back(mant(gen) * std::pow(10.0, expo(gen)));
    const unsigned long long b = bits(gen);
    double d;
    std::memcpy(&d, &b, sizeof d);
    v.push_back(d);
    v.push_back(std::round(mant(gen) * 1e6) / 1e3);  // short decimals and ties
  }
  return v;
}

TEST(Format, ShortFormatIsPercentPoint7g) {
  prec = -1;
  for (double x : samples()) ASSERT_EQ(ours(x), short_format(x)) << x;
}

TEST(Format, PrecisionFormatIsPaddedExponentForm) {
  for (int digits : {2, 3, 7, 12, 19}) {
    prec = digits - 1;
    // Sign, digit, point, prec digits and a four-character exponent make prec + 7, with a floor of
    // 9: two digits give prec 1 and width 9, twelve give 11 and 18.
    fwd = prec + 7 > 9 ? prec + 7 : 9;
    for (double x : samples()) ASSERT_EQ(ours(x), exp_format(x)) << x << " digits " << digits;
  }
  prec = -1;
  fwd = 0;
}

}  // namespace
