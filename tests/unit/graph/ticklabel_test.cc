// The text of tick labels: notation chosen per axis, decimals per spacing.
#include <cmath>
#include <gtest/gtest.h>

#include "plotter.h"

namespace {

// One label: the axis it belongs to, the value printed and the exact text. On a log axis data_min
// and data_max are powers of ten, so 0 and 3 mean 1 to 1000, while value stays the plain number,
// such as 100.
struct LabelCase {
  const char *what;
  int log;
  double data_min, data_max, spacing;  // spacing: the subsubtick one on a log axis
  // Set in the log cases whose labels fall on multiples of spacing, such as 6 for a spacing of 2,
  // and not on decades.
  int user_subsubticks;
  double value;
  const char *text;
};

// Decimals follow the spacing, not the value: with a spacing of 2.5 the tick at 5 reads 5.0. With
// powers, the spacing is scaled to the label's own exponent: 5000 is 0.5 of 10^4, so 10000 reads
// 1.0 times 10^4, while 5000 itself is written with 10^3, where the step is a whole 5 and needs no
// decimal. Zero carries no power.
const LabelCase label_cases[] = {
    {"spacing 2", 0, 0, 10, 2, 0, 4, "4"},
    {"spacing 2 at 10", 0, 0, 10, 2, 0, 10, "10"},
    {"spacing 0.2 at 0", 0, 0, 1, 0.2, 0, 0, "0.0"},
    {"spacing 0.2", 0, 0, 1, 0.2, 0, 0.6000000000000001, "0.6"},
    {"spacing 0.05", 0, 0, 1, 0.05, 0, 0.15, "0.15"},
    {"spacing 2.5", 0, 0, 10, 2.5, 0, 5, "5.0"},
    {"negative", 0, -10, 10, 5, 0, -5, "-5"},
    {"20000 at 0", 0, 0, 20000, 5000, 0, 0, "0"},
    {"20000 at 5000", 0, 0, 20000, 5000, 0, 5000, "5\\r6\\mu10\\sp3\\ep"},
    {"20000 at 10000", 0, 0, 20000, 5000, 0, 10000, "1.0\\r6\\mu10\\sp4\\ep"},
    {"20000 at 15000", 0, 0, 20000, 5000, 0, 15000, "1.5\\r6\\mu10\\sp4\\ep"},
    {"0.0002 is plain", 0, -0.0002, 0.0002, 0.0001, 0, 0.0001, "0.0001"},
    {"0.00002 is a power", 0, -0.00002, 0.00002, 0.00001, 0, -0.00001, "-1\\r6\\mu10\\sp-5\\ep"},
    {"log 1..1000", 1, 0, 3, 0, 0, 100, "100"},
    {"log 1..1000 at 1", 1, 0, 3, 0, 0, 1, "1"},
    {"log 1..1e6", 1, 0, 6, 0, 0, 1e5, "10\\sp5\\ep"},
    {"log 1..1e6 at 1", 1, 0, 6, 0, 0, 1, "10\\sp0\\ep"},
    {"log 0.01..1", 1, -2, 0, 0, 0, 0.01, "0.01"},
    {"log with user spacing 2", 1, 0, 2, 2, 1, 6, "6"},
    {"log with user spacing 0.5", 1, 0, 1, 0.5, 1, 1.5, "1.5"},
    {"log 1..1e5, user spacing 20000", 1, 0, 5, 20000, 1, 40000, "4\\r6\\mu10\\sp4\\ep"},
    // Spacings far smaller than the values: as many digits as the labels
    // need to differ by the spacing.
    {"1.7e9 to 1.7e9+40", 0, 1.7e9, 1.7e9 + 40, 10, 0, 1.7e9 + 10, "1.70000001\\r6\\mu10\\sp9\\ep"},
    {"1.7e9 to 1.7e9+40 at the start", 0, 1.7e9, 1.7e9 + 40, 10, 0, 1.7e9,
     "1.70000000\\r6\\mu10\\sp9\\ep"},
    {"Julian dates", 0, 2460000.5, 2460000.501, 2e-4, 0, 2460000.5004,
     "2.4600005004\\r6\\mu10\\sp6\\ep"},
    {"1e15 to 1e15+10", 0, 1e15, 1e15 + 10, 2, 0, 1e15 + 6,
     "1.000000000000006\\r6\\mu10\\sp15\\ep"},
    {"a spacing of 1.5e-6 in the mantissa", 0, 1e6, 1e6 + 6, 1.5, 0, 1000001.5,
     "1.0000015\\r6\\mu10\\sp6\\ep"},
    {"plain, spacing 2e-11", 0, 1, 1 + 1e-10, 2e-11, 0, 1 + 4e-11, "1.00000000004"},
    {"plain, spacing 2e-11 at 1", 0, 1, 1 + 1e-10, 2e-11, 0, 1, "1.00000000000"},
};

// The axis and transform of a case.
void set_up(const LabelCase &c, Axis *axis, Transform *trans) {
  axis->scale_kind = c.log ? AXIS_LOG10 : AXIS_LINEAR;
  // Only the field that fits the scale is set; the other keeps the zero from the caller's Axis{},
  // so each case needs a fresh axis.
  if (c.log)
    axis->subsubtick_spacing = c.spacing;
  else
    axis->tick_spacing = c.spacing;
  axis->user_subsubticks = c.user_subsubticks;
  trans->data_min = c.data_min;
  trans->data_max = c.data_max;
  trans->data_range = c.data_max - c.data_min;
}

}  // namespace

TEST(PrintTickLabel, NotationAndDecimals) {
  for (const LabelCase &c : label_cases) {
    Axis axis{};
    Transform trans{};
    set_up(c, &axis, &trans);
    char text[TICK_LABEL_SIZE];
    print_tick_label(text, &axis, &trans, c.value);
    EXPECT_STREQ(text, c.text) << c.what;
  }
}

TEST(PrintTickLabel, LongestFormsFit) {
  // Large exponents and many decimals stay within the buffer.
  Axis axis{};
  Transform trans{};
  // The spacing is 0.1234567 in units of the label's power, 10^-299. Six decimals are enough to
  // tell neighbouring ticks apart, so -9.87654321 is rounded to -9.876543.
  axis.tick_spacing = 1.234567e-300;
  trans.data_min = -1e-290;
  trans.data_max = 1e-290;
  trans.data_range = 2e-290;
  char text[TICK_LABEL_SIZE];
  print_tick_label(text, &axis, &trans, -9.87654321e-299);
  // Strictly less, since the buffer must also hold the terminating null.
  EXPECT_LT(strlen(text), static_cast<size_t>(TICK_LABEL_SIZE));
  EXPECT_STREQ(text, "-9.876543\\r6\\mu10\\sp-299\\ep");
}

// The paper style's labels: the true minus sign, and one power of ten for
// every label of an axis that is written with powers.
TEST(PrintStyledTickLabel, MinusSignAndOnePowerPerAxis) {
  // The shared power comes from the axis, not the value: 5000 on an axis to 20000 reads 0.5 times
  // 10^4 here but 5 times 10^3 in the plain labels. A value that rounds to zero, such as -1e-17,
  // loses its sign. The minus sign is the UTF-8 bytes e2 88 92, and the literals are split after
  // it because a hex escape would swallow a digit that follows.
  const LabelCase styled_cases[] = {
      {"negative", 0, -10, 10, 5, 0, -5,
       "\xe2\x88\x92"
       "5"},
      {"a rounding error from zero", 0, -1, 1, 0.5, 0, -1e-17, "0.0"},
      {"20000 at 5000", 0, 0, 20000, 5000, 0, 5000, "0.5\\r6\\mu10\\sp4\\ep"},
      {"20000 at 10000", 0, 0, 20000, 5000, 0, 10000, "1.0\\r6\\mu10\\sp4\\ep"},
      {"20000 at 0", 0, 0, 20000, 5000, 0, 0, "0"},
      {"spacing 2500", 0, 0, 20000, 2500, 0, 7500, "0.75\\r6\\mu10\\sp4\\ep"},
      {"negative powers", 0, -0.00002, 0.00002, 0.00001, 0, -0.00001,
       "\xe2\x88\x92"
       "1\\r6\\mu10\\sp\xe2\x88\x92"
       "5\\ep"},
      {"log decades", 1, -6, 0, 0, 0, 1e-6,
       "10\\sp\xe2\x88\x92"
       "6\\ep"},
      {"log 1..1000 stays plain", 1, 0, 3, 0, 0, 100, "100"},
  };
  Style paper;
  paper.true_minus = paper.common_exponent = true;
  for (const LabelCase &c : styled_cases) {
    Axis axis{};
    Transform trans{};
    set_up(c, &axis, &trans);
    char text[TICK_LABEL_SIZE];
    print_styled_tick_label(text, &axis, &trans, c.value, paper);
    EXPECT_STREQ(text, c.text) << c.what;
  }
}
