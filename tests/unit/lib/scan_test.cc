// The text number scanner must take exactly what "%lf" takes: the same value
// (to the bit) and the same number of characters.
#include "stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

const char *progname = "stream_test";

namespace {

// No results are written down: sscanf supplies them, so a new case is just another string, and
// doubtful forms such as "1e" or "0x" follow the C library the test runs with.
TEST(ScanDouble, AgreesWithScanf) {
  const char *inputs[] = {
      "0",
      "-0",
      "+0",
      "1",
      "-1",
      "+17",
      "3.25",
      ".5",
      "5.",
      "+.5",
      "-.5e3",
      "1e10",
      "1E-10",
      "1e+3",
      "1e",
      "1e+",
      "1ex",
      "1e5x",
      "2.5e-3q",
      "1.5.3",
      "1,5",
      "00x1",
      "007",
      "123456789012345678901234567890",
      "0.1000000000000000055511151231257827021181583404541015625",
      "2.2250738585072011e-308",
      "4.9e-324",
      "2e-324",
      "1e-400",
      "1e400",
      "-1e400",
      "1.7976931348623157e308",
      "1.7976931348623159e308",
      "0x1p3",
      "0X1P-2",
      "0x.8",
      "-0x1.8p1q",
      "0x1p",
      "0x1p+",
      "0xABCdef",
      "0x1p-1074",
      "0x1p-1080",
      "0x1p2000",
      "0x",
      "0xg",
      "0x.",
      "-0x.",
      "0x.g",
      "0x.p1",
      "0x..",
      "0xp1",
      "0x.e",
      "inf",
      "INF",
      "-Inf",
      "+inf",
      "infinity",
      "INFINITYx",
      "infx",
      "infi",
      "infin",
      "nan",
      "NaN",
      "-nan",
      "nan(123)",
      "nanx",
      "",
      "-",
      "+",
      ".",
      "e1",
      ".e1",
      "--1",
      "+-1",
      "-+1",
      "x1",
      "#1",
      " \t\n\v\f\r42",
      "\n\n-3.5",
  };
  for (const char *in : inputs) {
    SCOPED_TRACE(std::string("input \"") + in + "\"");
    // No input here has the value -7, so a result that was never stored shows up in the
    // comparison.
    double want = -7, got = -7;
    int consumed = -1;
    // %n stores the characters used so far, leading white space included (8 for the blanks before
    // 42 and the number itself), and does not add to the returned count.
    int converted = std::sscanf(in, "%lf%n", &want, &consumed);
    std::size_t n = scan_double(in, in + std::strlen(in), &got);
    // Compared with 1 rather than 0 because the empty string makes sscanf return EOF.
    if (converted != 1) {
      EXPECT_EQ(n, 0u);
      continue;
    }
    EXPECT_EQ(n, std::size_t(consumed));
    // A NaN may differ in sign or payload, so its bits are not compared.
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      // Comparing bytes tells -0 from 0, which == would not.
      EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << want << " vs " << got;
    }
  }
}

// The range need not be terminated: the scan stops at its end.
TEST(ScanDouble, StopsAtTheEndOfTheRange) {
  const char text[] = "12345";
  double v = 0;
  // Digits go on behind the end given here; reading past it would yield 12345 and a count of 5.
  EXPECT_EQ(scan_double(text, text + 3, &v), 3u);
  EXPECT_EQ(v, 123);
  EXPECT_EQ(scan_double(text, text, &v), 0u);
}

// Words and single letters give the same code, as the first letter alone decides. The empty string
// has none and gives -1, like an unknown letter.
TEST(FormatLetter, FirstLetterEitherCase) {
  struct {
    const char *arg;
    int code;
  } cases[] = {
      {"a", STREAM_TEXT},
      {"ascii", STREAM_TEXT},
      {"F", STREAM_SINGLE},
      {"double", STREAM_DOUBLE},
      {"Integer", STREAM_INTEGER},
      {"g", -1},
      {"e", -1},
      {"x", -1},
      {"", -1},
  };
  for (auto &c : cases) EXPECT_EQ(stream_format_from_letter(c.arg), c.code) << c.arg;
}

}  // namespace
