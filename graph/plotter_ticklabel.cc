// plotter_ticklabel.cc: the text of a tick label. One notation (plain or
// power of ten) serves a whole axis, and the number of decimals follows the
// tick spacing, so that all labels of an axis look alike.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plotter.h"

// Position of the last nonzero digit after the decimal point of q written
// with the given conversion; 0 when there is none.
static int decimals(const char *conversion, double q)
{
  char buf[TICK_LABEL_SIZE * 8];
  snprintf(buf, sizeof buf, conversion, q);
  const char *point = strchr(buf, '.');
  if (point == nullptr)
    return 0;
  int count = 0;
  for (int i = 1; point[i] >= '0' && point[i] <= '9'; i++)
    if (point[i] != '0')
      count = i;
  return count;
}

void print_tick_label(char *labelbuf, const Axis *axis,
                      const Transform *transform, double value)
{
  double lo = transform->data_min, hi = transform->data_max;
  bool log_axis = axis->scale_kind == AXIS_LOG10;
  if (log_axis) {
    lo = pow(10.0, lo);
    hi = pow(10.0, hi);
  }
  bool powers_of_ten = (lo != 0.0 && fabs(log10(fabs(lo))) >= 4.0) ||
                       (hi != 0.0 && fabs(log10(fabs(hi))) >= 4.0);
  double r = log_axis ? axis->subsubtick_spacing : axis->tick_spacing;
  bool decade_labels = log_axis && !axis->user_subsubticks;

  if (!powers_of_ten) {
    if (decade_labels)
      snprintf(labelbuf, TICK_LABEL_SIZE, "%.9g", value);
    else
      snprintf(labelbuf, TICK_LABEL_SIZE, "%.*f", decimals("%.9f", r), value);
    return;
  }

  char buf[TICK_LABEL_SIZE];
  snprintf(buf, sizeof buf, "%e", value);
  char *e = strchr(buf, 'e');
  int n = 0;
  if (e != nullptr) {
    n = atoi(e + 1);
    *e = '\0'; // leaves the mantissa
  }
  if (decade_labels) {
    snprintf(labelbuf, TICK_LABEL_SIZE, "10\\sp%d\\ep", n);
  } else if (value == 0.0) {
    snprintf(labelbuf, TICK_LABEL_SIZE, "0");
  } else {
    double mantissa = strtod(buf, nullptr);
    int d = decimals("%f", r / pow(10.0, n));
    snprintf(labelbuf, TICK_LABEL_SIZE, "%.*f\\r6\\mu10\\sp%d\\ep", d,
             mantissa, n);
  }
}
