// paper_ticklabel.cc: tick labels in a style's rules: the true minus sign
// (U+2212) in place of a hyphen, and one power of ten for all the labels
// of an axis written with one, so that an axis reads "0.5×10⁴, 1.0×10⁴"
// and not "5×10³" beside "1.0×10⁴".
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "layout.h"

namespace {

const char MINUS[] = "\xe2\x88\x92";  // U+2212 in UTF-8

// Every hyphen of a number replaced by the minus sign.
std::string with_minus(const char *text) {
  std::string out;
  for (const char *p = text; *p != '\0'; p++)
    if (*p == '-')
      out += MINUS;
    else
      out += *p;
  return out;
}

// The fewest decimals (up to 12) that write q to within a millionth of
// itself.
int decimals_of(double q) {
  if (!(q > 0.0) || !std::isfinite(q)) return 0;
  for (int d = 0; d < 12; d++) {
    char buf[TICK_LABEL_SIZE * 8];
    std::snprintf(buf, sizeof buf, "%.*f", d, q);
    if (std::fabs(std::strtod(buf, nullptr) - q) <= 1e-6 * q) return d;
  }
  return 12;
}

void copy_label(char *labelbuf, const std::string &text) {
  std::snprintf(labelbuf, TICK_LABEL_SIZE, "%s", text.c_str());
}

}  // namespace

void print_styled_tick_label(char *labelbuf, const Axis *axis, const Transform *transform,
                             double value, const Style &style) {
  const bool log_axis = axis->scale_kind == AXIS_LOG10;
  double lo = transform->data_min, hi = transform->data_max;
  if (log_axis) {
    lo = std::pow(10.0, lo);
    hi = std::pow(10.0, hi);
  }
  const double r = log_axis ? axis->subsubtick_spacing : axis->tick_spacing;
  // A value a rounding error away from zero is zero, not "-0.0".
  if (!log_axis && std::fabs(value) < 1e-9 * std::fabs(r)) value = 0.0;
  const bool powers_of_ten = (lo != 0.0 && std::fabs(std::log10(std::fabs(lo))) >= 4.0) ||
                             (hi != 0.0 && std::fabs(std::log10(std::fabs(hi))) >= 4.0);
  const bool decade_labels = log_axis && !axis->user_subsubticks;
  if (!style.common_exponent || !powers_of_ten || decade_labels || value == 0.0) {
    char plain[TICK_LABEL_SIZE];
    print_tick_label(plain, axis, transform, value);
    copy_label(labelbuf, style.true_minus ? with_minus(plain) : std::string(plain));
    return;
  }
  // The power of ten of the axis's larger end serves every label.
  const double top = std::max(std::fabs(lo), std::fabs(hi));
  const int n = static_cast<int>(std::floor(std::log10(top)));
  const double scale = std::pow(10.0, n);
  const int d = decimals_of(r / scale);
  char buf[TICK_LABEL_SIZE];
  std::snprintf(buf, sizeof buf, "%.*f\\r6\\mu10\\sp%d\\ep", d, value / scale, n);
  copy_label(labelbuf, style.true_minus ? with_minus(buf) : std::string(buf));
}
