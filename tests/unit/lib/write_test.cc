// Writing dataset streams: "%.*g" bytes, layouts, separators and the
// out-of-bounds approximation with its single warning.
#include "stream.h"
#include "stream_test_util.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(FormatG, SameBytesAsPrintf) {
  const double values[] = {0.0,        -0.0,     1.0,       -1.5,        1.0 / 3, 2.0 / 3,
                           100000,     999999.5, 1e21,      123456789,   0.0001,  0.00001234,
                           1e-300,     4.9e-324, DBL_MAX,   -DBL_MIN,    0.5,     2.5,
                           1e15 + 0.3, HUGE_VAL, -HUGE_VAL, std::nan("")};
  // 17 digits identify a double; 20, 40 and 400 ask for digits of its exact binary value. Small
  // precisions test rounding that changes the form: 999999.5 at 6 digits becomes 1e+06.
  const int precisions[] = {1, 2, 3, 6, 8, 15, 16, 17, 20, 40, 400};
  for (double x : values) {
    for (int p : precisions) {
      // Ample even at 400 digits, where a sign, a point and an exponent add only a few characters.
      char want[2000];
      int n = std::snprintf(want, sizeof want, "%.*g", p, x);
      char got[format_g_size];
      std::size_t m = format_g(got, x, p);
      EXPECT_EQ(std::string(got, m), std::string(want, std::size_t(n))) << "precision " << p;
    }
  }
}

// Two datasets, of a two-value and a one-value record, so that the result shows the blanks, the
// record ends and the separator together.
std::string write_text(text_layout layout, int precision) {
  temp_file f;
  stream_writer w;
  stream_writer_init(&w, f.fp, STREAM_TEXT, precision, layout);
  stream_write_value(&w, 1);
  stream_write_value(&w, 2.0 / 3);
  stream_end_record(&w);
  stream_write_separator(&w);
  stream_write_value(&w, -3e20);
  stream_end_record(&w);
  EXPECT_TRUE(stream_flush(&w));
  return f.contents();
}

TEST(WriteText, Layouts) {
  // This layout leaves a blank after the last value of a record as well; the other puts blanks
  // only between values. The separator is an empty line in both.
  EXPECT_EQ(write_text(TEXT_BLANK_AFTER_EACH, 8), "1 0.66666667 \n\n-3e+20 \n");
  EXPECT_EQ(write_text(TEXT_BLANK_BETWEEN, 3), "1 0.667\n\n-3e+20\n");
}

// Writes two datasets of one-value records, returning the bytes and the
// warnings printed.
std::string write_binary(int format, const std::vector<double> &first,
                         const std::vector<double> &second, std::string *warnings) {
  temp_file f;
  stream_writer w;
  stream_writer_init(&w, f.fp, format, 8, TEXT_BLANK_AFTER_EACH);
  // Capturing runs from before the first value until after the flush, so a warning is caught at
  // whichever of these steps it is printed.
  testing::internal::CaptureStderr();
  for (double x : first) stream_write_value(&w, x), stream_end_record(&w);
  stream_write_separator(&w);
  for (double x : second) stream_write_value(&w, x), stream_end_record(&w);
  EXPECT_TRUE(stream_flush(&w));
  *warnings = testing::internal::GetCapturedStderr();
  return f.contents();
}

// Compared as the whole of the captured text, so a second copy of the warning would fail too.
const char *const oob_warning =
    "stream_test: one or more out-of-bounds output values are approximated\n";

TEST(WriteBinary, DoubleHasOneSeparatorAndReadsBack) {
  std::string warnings;
  std::string bytes = write_binary(STREAM_DOUBLE, {1, 2}, {3}, &warnings);
  // In binary the separator is a single DBL_MAX, whatever the record holds.
  EXPECT_EQ(bytes, bytes_of(std::vector<double>{1, 2, DBL_MAX, 3}));
  EXPECT_EQ(read_all(bytes, STREAM_DOUBLE, 1), "1|2|/3|END");
  EXPECT_EQ(warnings, "");
}

TEST(WriteBinary, OutOfBoundsApproximationWarnsOnce) {
  // The flag is shared by all writers in the process; clearing it keeps this test independent of
  // those run before it.
  stream_oob_warned = false;
  std::string warnings;
  std::string bytes =
      write_binary(STREAM_SINGLE, {FLT_MAX, -double(FLT_MAX)}, {FLT_MAX}, &warnings);
  // FLT_MAX itself marks the separator, so a data value equal to it is written slightly smaller.
  // -FLT_MAX is no marker and stays exact.
  float below = float(double(FLT_MAX) * 0.99999);
  EXPECT_LT(below, FLT_MAX);
  EXPECT_EQ(bytes, bytes_of(std::vector<float>{below, -FLT_MAX, FLT_MAX, below}));
  EXPECT_EQ(warnings, oob_warning);
  // Once per run: a later writer does not warn again.
  bytes = write_binary(STREAM_INTEGER, {1e12}, {}, &warnings);
  // INT32_MAX is the integer separator, which makes 2147483646 the largest value data can take.
  EXPECT_EQ(bytes, bytes_of(std::vector<std::int32_t>{2147483646, INT32_MAX}));
  EXPECT_EQ(warnings, "");
  // With the flag cleared the next approximation warns again.
  stream_oob_warned = false;
  write_binary(STREAM_INTEGER, {-2147483647.0}, {}, &warnings);
  EXPECT_EQ(warnings, oob_warning);
}

// Halves round away from zero. 2147483646.4 rounds to the largest data value and is not flagged,
// while 2147483646.6 would round onto the separator, so it is lowered to 2147483646 and flagged.
// Values below the range, and NaN, become INT_MIN without a flag.
TEST(WriteBinary, IntegerRounding) {
  struct {
    double x;
    int want;
    bool approximated;
  } cases[] = {
      {2.5, 3, false},
      {-2.5, -3, false},
      {2.49, 2, false},
      {-0.4, 0, false},
      {0, 0, false},
      {2147483646.4, 2147483646, false},
      {2147483646.6, 2147483646, true},
      {1e12, 2147483646, true},
      {-1e12, INT_MIN, false},
      {-2147483647, -2147483647, true},
      {HUGE_VAL, 2147483646, true},
      {-HUGE_VAL, INT_MIN, false},
      {std::nan(""), INT_MIN, false},
  };
  for (auto &c : cases) {
    bool approximated;
    EXPECT_EQ(stream_integer_value(c.x, &approximated), c.want) << c.x;
    EXPECT_EQ(approximated, c.approximated) << c.x;
  }
}

TEST(WriteBinary, ReportsAFailedWrite) {
  // On Linux this device opens normally but every write to it fails for lack of space, so the
  // error arises once buffered bytes are sent on, and stream_flush has to report it.
  FILE *full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  stream_writer w;
  stream_writer_init(&w, full, STREAM_DOUBLE, 8, TEXT_BLANK_AFTER_EACH);
  stream_write_value(&w, 1);
  EXPECT_FALSE(stream_flush(&w));
  // The writer does not close the stream it was given; that stays with the caller.
  std::fclose(full);
}

}  // namespace
