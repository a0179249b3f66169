// plotter_ticklabel.cc: the text of a tick label. One notation (plain or
// power of ten) serves a whole axis, and the number of decimals follows the
// tick spacing, so that all labels of an axis look alike.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "layout.h"

// Position of the last nonzero digit after the decimal point of q written
// with "%.*f" at the given precision; 0 when there is none.
static int decimals(int precision, double q) {
  char buf[TICK_LABEL_SIZE * 8];
  snprintf(buf, sizeof buf, "%.*f", precision, q);
  const char *point = strchr(buf, '.');
  if (point == nullptr) return 0;
  int count = 0;
  for (int i = 1; point[i] >= '0' && point[i] <= '9'; i++)
    if (point[i] != '0') count = i;
  return count;
}

// More decimals than this state nothing a double holds.
static constexpr int MAX_DECIMALS = 40;

// Decimals for labels a spacing q apart (in the units the labels are
// written in). Counted at the usual precision, unless q has digits beyond
// it: a spacing millions of times smaller than the values it separates
// (time stamps, Julian dates) would give labels that all read the same.
// Then the count is taken at nine significant digits of q, so that every
// label states its value to within a small fraction of the spacing.
static int decimals_for_spacing(int precision, double q) {
  int d = decimals(precision, q);
  if (!(q > 0.0) || !std::isfinite(q)) return d;
  // Enough when the labels' last digit is fine beside the spacing, or
  // when the spacing itself has no more digits (its multiples are exact).
  if (pow(10.0, -d) <= 1e-3 * q) return d;
  char buf[TICK_LABEL_SIZE * 8];
  snprintf(buf, sizeof buf, "%.*f", d, q);
  if (fabs(strtod(buf, nullptr) - q) <= 1e-6 * q) return d;
  int wider = 8 - static_cast<int>(floor(log10(q)));
  if (wider > MAX_DECIMALS) wider = MAX_DECIMALS;
  return wider > precision ? decimals(wider, q) : d;
}

// Decimals for labels a spacing q apart: either rule above.
static int label_decimals(int precision, double q, bool widen) {
  return widen ? decimals_for_spacing(precision, q) : decimals(precision, q);
}

static void write_tick_label(char *labelbuf, const Axis *axis, const Transform *transform,
                             double value, bool widen) {
  double lo = transform->data_min, hi = transform->data_max;
  bool log_axis = axis->scale_kind == AXIS_LOG10;
  if (log_axis) {
    lo = pow(10.0, lo);
    hi = pow(10.0, hi);
  }
  bool powers_of_ten =
      (lo != 0.0 && fabs(log10(fabs(lo))) >= 4.0) || (hi != 0.0 && fabs(log10(fabs(hi))) >= 4.0);
  double r = log_axis ? axis->subsubtick_spacing : axis->tick_spacing;
  bool decade_labels = log_axis && !axis->user_subsubticks;

  if (!powers_of_ten) {
    if (decade_labels)
      snprintf(labelbuf, TICK_LABEL_SIZE, "%.9g", value);
    else
      snprintf(labelbuf, TICK_LABEL_SIZE, "%.*f", label_decimals(9, r, widen), value);
    return;
  }

  char buf[TICK_LABEL_SIZE];
  snprintf(buf, sizeof buf, "%e", value);
  char *e = strchr(buf, 'e');
  int n = 0;
  if (e != nullptr) {
    n = atoi(e + 1);
    *e = '\0';  // leaves the mantissa
  }
  if (decade_labels) {
    snprintf(labelbuf, TICK_LABEL_SIZE, "10\\sp%d\\ep", n);
  } else if (value == 0.0) {
    snprintf(labelbuf, TICK_LABEL_SIZE, "0");
  } else {
    double mantissa = strtod(buf, nullptr);
    int d = label_decimals(6, r / pow(10.0, n), widen);
    if (d > 6) {
      // "%e" keeps six decimals; a label that needs more takes its
      // mantissa and exponent from a conversion that has them.
      snprintf(buf, sizeof buf, "%.*e", d, value);
      e = strchr(buf, 'e');
      if (e != nullptr) {
        n = atoi(e + 1);
        *e = '\0';
      }
      mantissa = strtod(buf, nullptr);
    }
    snprintf(labelbuf, TICK_LABEL_SIZE, "%.*f\\r6\\mu10\\sp%d\\ep", d, mantissa, n);
  }
}

void print_tick_label(char *labelbuf, const Axis *axis, const Transform *transform, double value) {
  write_tick_label(labelbuf, axis, transform, value, true);
}

void print_tick_label_at_usual_precision(char *labelbuf, const Axis *axis,
                                         const Transform *transform, double value) {
  write_tick_label(labelbuf, axis, transform, value, false);
}
