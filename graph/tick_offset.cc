// tick_offset.cc: when labels need an offset, which offset, and how it
// is written.
#include "tick_offset.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The values of the ticks drawn, as draw_frame_of_graph finds them.
bool tick_range(const Axis *axis, const Transform *t, double *first, double *last, int *count) {
  double epsilon = 1e-6 * t->data_range;
  *count = 0;
  for (long long k = axis->min_tick_index; k <= axis->max_tick_index; k++) {
    double v = static_cast<double>(k) * axis->tick_spacing;
    if (v < t->data_min - epsilon || v > t->data_max + epsilon) continue;
    if (*count == 0) *first = v;
    *last = v;
    ++*count;
    if (*count > 1000) return false;  // not an axis whose labels are drawn
  }
  return *count >= 2;
}

// Whether two neighbouring ticks would be labelled alike.
bool labels_alike(const Axis *axis, const Transform *t) {
  double epsilon = 1e-6 * t->data_range;
  char previous[TICK_LABEL_SIZE] = "", text[TICK_LABEL_SIZE];
  bool have_previous = false;
  for (long long k = axis->min_tick_index; k <= axis->max_tick_index; k++) {
    double v = static_cast<double>(k) * axis->tick_spacing;
    if (v < t->data_min - epsilon || v > t->data_max + epsilon) continue;
    print_tick_label_at_usual_precision(text, axis, t, v);
    if (have_previous && strcmp(text, previous) == 0) return true;
    memcpy(previous, text, sizeof text);
    have_previous = true;
  }
  return false;
}

// v rounded to a multiple of 10^j, computed so that a decimal offset
// comes out as the double nearest to it.
double round_to_power(double v, int j) {
  if (j >= 0) {
    double p = pow(10.0, j);
    return nearbyint(v / p) * p;
  }
  double p = pow(10.0, -j);
  return nearbyint(v * p) / p;
}

// The shortest mantissa (up to 17 digits) that reads back as x.
void write_offset(char *out, double x) {
  char buf[32];  // at most 17 digits, a point, an exponent
  double magnitude = fabs(x);
  const char *sign = x < 0 ? "-" : "+";
  int precision = 0;
  for (; precision < 17; precision++) {
    snprintf(buf, sizeof buf, "%.*e", precision, magnitude);
    if (strtod(buf, nullptr) == magnitude) break;
  }
  char *e = strchr(buf, 'e');
  int n = e != nullptr ? atoi(e + 1) : 0;
  if (e != nullptr) *e = '\0';
  if (n >= 4 || n <= -4) {
    snprintf(out, TICK_LABEL_SIZE, "%s%s\\r6\\mu10\\sp%d\\ep", sign, buf, n);
  } else {
    // Plain: as many decimals as the number has.
    int decimals = precision - n > 0 ? precision - n : 0;
    snprintf(out, TICK_LABEL_SIZE, "%s%.*f", sign, decimals, magnitude);
  }
}

}  // namespace

TickOffset choose_tick_offset(const Axis *axis, const Transform *t) {
  TickOffset result;
  if (axis->scale_kind != AXIS_LINEAR || !(axis->tick_spacing > 0.0)) return result;
  double first = 0, last = 0;
  int count = 0;
  if (!tick_range(axis, t, &first, &last, &count) || !labels_alike(axis, t)) return result;
  double range = last - first;
  if (!(range > 0.0) || !std::isfinite(range)) return result;
  // The roundest number near the ticks that leaves distances below ten
  // times a power of ten that covers them.
  int k0 = static_cast<int>(ceil(log10(range)));
  double limit = pow(10.0, k0 + 1);
  double middle = first + range / 2.0;
  double offset = round_to_power(middle, k0);
  for (int j = static_cast<int>(floor(log10(fmax(fabs(first), fabs(last))))); j > k0; j--) {
    double candidate = round_to_power(middle, j);
    if (fabs(first - candidate) < limit && fabs(last - candidate) < limit) {
      offset = candidate;
      break;
    }
  }
  if (offset == 0.0) return result;
  result.used = true;
  result.offset = offset;
  result.relative = *t;
  result.relative.data_min = first - offset;
  result.relative.data_max = last - offset;
  result.relative.data_range = result.relative.data_max - result.relative.data_min;
  write_offset(result.text, offset);
  return result;
}

void print_axis_tick_label(char *labelbuf, const Axis *axis, const Transform *transform,
                           const TickOffset &offset, double value) {
  if (!offset.used) {
    print_tick_label(labelbuf, axis, transform, value);
    return;
  }
  double relative = value - offset.offset;
  // What is left of a tick at the offset itself is rounding.
  if (fabs(relative) < 1e-6 * axis->tick_spacing) relative = 0.0;
  print_tick_label(labelbuf, axis, &offset.relative, relative);
}
