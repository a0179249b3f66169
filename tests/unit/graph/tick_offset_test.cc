// Offset labels: where labels at the usual precision would read alike, the
// ticks are labelled from a round offset written once; every other axis
// keeps the labels print_tick_label writes.
#include <string>
#include <gtest/gtest.h>

#include "tick_offset.h"

namespace {

// One axis and what it must show. The range and spacing go in through an AxisPlan; the offset text
// and the joined labels are compared byte for byte, markup included, so a change of precision
// alone fails a case.
struct OffsetCase {
  const char *what;
  double min, max, spacing;  // spacing 0: automatic
  const char *offset;        // "" where no offset is used
  const char *labels;        // separated by '|'
};

// The cases sit on both sides of the point where an offset takes over. Metres at 6.4e6 step by 5,
// which is 0.000005 in the mantissa, so six decimals tell the labels apart and no offset is used.
// Julian dates stepping by 0.1 at 2.46e6 would need seven, so 2460310 is split off and the tick at
// 2460310.3 reads 0.3. A single tick has no neighbour to be confused with and keeps its full
// label.
const OffsetCase offset_cases[] = {
    {"Unix times, 40 s", 1.7e9, 1.7e9 + 40, 0, "+1.7\\r6\\mu10\\sp9\\ep", "0|10|20|30|40"},
    {"Unix times about a round one", 1.7e9 - 20, 1.7e9 + 20, 0, "+1.7\\r6\\mu10\\sp9\\ep",
     "-20|-10|0|10|20"},
    {"Unix times off the round one", 1.7e9 + 90, 1.7e9 + 130, 0, "+1.7\\r6\\mu10\\sp9\\ep",
     "90|100|110|120|130"},
    {"negative Unix times", -1.7e9, -1.7e9 + 40, 0, "-1.7\\r6\\mu10\\sp9\\ep", "0|10|20|30|40"},
    {"Julian dates, a day and a half", 2460310.25, 2460310.75, 0, "+2.46031\\r6\\mu10\\sp6\\ep",
     "0.3|0.4|0.5|0.6|0.7"},
    {"Julian dates, 86 s", 2460000.5, 2460000.501, 0, "+2.4600005\\r6\\mu10\\sp6\\ep",
     "0.0000|0.0002|0.0004|0.0006|0.0008|0.0010"},
    {"epoch milliseconds, 5 s", 1.7e12, 1.7e12 + 5000, 0, "+1.7\\r6\\mu10\\sp12\\ep",
     "0|1000|2000|3000|4000|5000"},
    {"epoch milliseconds, given spacing", 1.7e12 + 100, 1.7e12 + 400, 100,
     "+1.7\\r6\\mu10\\sp12\\ep", "100|200|300|400"},
    {"y at 1e15 + small", 1e15, 1e15 + 5, 0, "+1\\r6\\mu10\\sp15\\ep", "0|1|2|3|4|5"},
    {"1e15 + 50000", 1e15, 1e15 + 50000, 0, "+1\\r6\\mu10\\sp15\\ep",
     "0|1\\r6\\mu10\\sp4\\ep|2\\r6\\mu10\\sp4\\ep|3\\r6\\mu10\\sp4\\ep|4\\r6\\mu10\\sp4\\ep|"
     "5\\r6\\mu10\\sp4\\ep"},
    // Labels that differ at the usual precision stay as they are.
    {"0 to 10", 0, 10, 0, "", "0|2|4|6|8|10"},
    {"a day of Unix times", 1.7e9, 1.7e9 + 86400, 0, "",
     "1.70000\\r6\\mu10\\sp9\\ep|1.70002\\r6\\mu10\\sp9\\ep|1.70004\\r6\\mu10\\sp9\\ep|"
     "1.70006\\r6\\mu10\\sp9\\ep|1.70008\\r6\\mu10\\sp9\\ep"},
    {"metres at 6.4e6", 6.4e6, 6.4e6 + 20, 0, "",
     "6.400000\\r6\\mu10\\sp6\\ep|6.400005\\r6\\mu10\\sp6\\ep|6.400010\\r6\\mu10\\sp6\\ep|"
     "6.400015\\r6\\mu10\\sp6\\ep|6.400020\\r6\\mu10\\sp6\\ep"},
    {"small numbers", -0.00002, 0.00002, 0, "",
     "-2\\r6\\mu10\\sp-5\\ep|-1\\r6\\mu10\\sp-5\\ep|0|1\\r6\\mu10\\sp-5\\ep|2\\r6\\mu10\\sp-5\\ep"},
    {"one tick only", 1.7e9 + 1, 1.7e9 + 1.5, 1, "", "1.700000001\\r6\\mu10\\sp9\\ep"},
};

TEST(TickOffset, OffsetsWhereLabelsWouldReadAlike) {
  for (const OffsetCase &c : offset_cases) {
    SCOPED_TRACE(c.what);
    Axis axis{};
    Transform t{};
    AxisPlan plan;
    plan.min = c.min;
    plan.max = c.max;
    plan.spacing = c.spacing;
    plan.font_size = 0.05;
    // This has to come first: it sets up the axis and transform from the plan, and
    // choose_tick_offset and both printing functions work from those two.
    prepare_axis(&axis, &t, plan);
    TickOffset offset = choose_tick_offset(&axis, &t);
    EXPECT_EQ(offset.used, c.offset[0] != '\0');
    EXPECT_STREQ(offset.text, c.offset);
    std::string labels;
    char text[TICK_LABEL_SIZE];
    // Each tick is its index times the spacing, so no rounding error builds up from tick to tick.
    for (long long k = axis.min_tick_index; k <= axis.max_tick_index; k++) {
      double v = static_cast<double>(k) * axis.tick_spacing;
      // Indices outside the data range are skipped. The slack of a millionth of the range, 0.00004
      // for a range of 40, keeps an end tick that rounding has put just outside.
      if (v < t.data_min - 1e-6 * t.data_range || v > t.data_max + 1e-6 * t.data_range) continue;
      print_axis_tick_label(text, &axis, &t, offset, v);
      if (!labels.empty()) labels += '|';
      labels += text;
      // Without an offset, the labels are print_tick_label's, byte for byte.
      char plain[TICK_LABEL_SIZE];
      print_tick_label(plain, &axis, &t, v);
      if (!offset.used) {
        EXPECT_STREQ(text, plain);
      }
    }
    EXPECT_EQ(labels, c.labels);
  }
}

// Log axes keep their decade labels.
TEST(TickOffset, NotOnLogAxes) {
  Axis axis{};
  Transform t{};
  AxisPlan plan;
  plan.max = 3;
  plan.font_size = 0.05;
  plan.log = true;
  // choose_tick_offset is still called for a log axis and has to decline by itself; callers need
  // not test the scale first.
  prepare_axis(&axis, &t, plan);
  EXPECT_FALSE(choose_tick_offset(&axis, &t).used);
}

}  // namespace
