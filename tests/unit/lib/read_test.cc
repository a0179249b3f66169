// Reading dataset streams: records, dataset ends and defects in each encoding.
#include "stream.h"
#include "stream_test_util.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct text_case {
  const char *name;
  const char *input;
  std::size_t n;
  const char *events;
};

TEST(ReadText, RecordsAndDatasets) {
  const text_case cases[] = {
      {"two datasets", "1 2\n3 4\n\n5 6\n", 2, "1 2|3 4|/5 6|END"},
      {"second empty line gives an empty dataset", "1 2\n3 4\n\n\n5 6\n", 2, "1 2|3 4|//5 6|END"},
      {"k empty lines give k dataset ends", "1\n\n\n\n2", 1, "1|///2|END"},
      {"several records on a line", "1 2 3 4\n", 2, "1 2|3 4|END"},
      {"a record spans lines", "1\n2\n\n3\n", 2, "1 2|/TRUNC"},
      {"comment inside a dataset", "1 2\n# note\n3 4\n", 2, "1 2|3 4|END"},
      {"comment then empty line ends the dataset", "1\n# c\n\n2\n", 1, "1|/2|END"},
      {"comment after a value on its line", "1 # c\n2\n", 1, "1|2|END"},
      {"white space only lines are empty", "1\n \t\r\n2\n", 1, "1|/2|END"},
      {"empty input", "", 1, "END"},
      {"only white space", "  \n", 1, "END"},
      {"leading empty line", "\n\n1\n", 1, "/1|END"},
      {"trailing empty line ends a dataset", "1\n\n", 1, "1|/END"},
      {"first value does not convert", "1 2\nabc 3\n", 2, "1 2|END"},
      {"later value missing at the end", "1 2\n3\n", 2, "1 2|TRUNC"},
      {"later value does not convert", "1 2\n3 x\n", 2, "1 2|TRUNC"},
      {"comment inside a record", "1\n# c\n2\n", 2, "TRUNC"},
      {"nan as first value", "1\nnan\n", 1, "1|NAN"},
      {"nan as later value", "1 -NaN\n", 2, "NAN"},
      {"scanf forms", "+1 -2e1 0x10 inf .5 1e 7\n", 1, "1|-20|16|inf|0.5|1|7|END"},
      {"no line end at the end", "1 2", 2, "1 2|END"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(read_all(c.input, STREAM_TEXT, c.n), c.events) << c.name;
  }
}

TEST(ReadText, NumbersAcrossBufferBoundaries) {
  // Enough numbers of varying width that many straddle a buffer refill.
  std::string text;
  std::vector<double> want;
  for (int k = 0; k < 60000; ++k) {
    double v = k * 1.25 - 7.0 / (k + 1);
    char buf[40];
    std::snprintf(buf, sizeof buf, k % 7 ? "%.17g " : "%.17g\n", v);
    text += buf;
    want.push_back(std::strtod(buf, nullptr));
  }
  temp_file f(text);
  stream_reader r;
  stream_reader_init(&r, f.fp, STREAM_TEXT);
  double v;
  for (double w : want) {
    ASSERT_EQ(stream_read_record(&r, &v, 1), STREAM_OK);
    ASSERT_EQ(v, w);
  }
  EXPECT_EQ(stream_read_record(&r, &v, 1), STREAM_END);
}

TEST(ReadText, NumberLongerThanTheBuffer) {
  std::string text = "1 " + std::string(200000, '0') + "12 3\n";
  EXPECT_EQ(read_all(text, STREAM_TEXT, 1), "1|12|3|END");
}

TEST(ReadText, LongRunsOfBlanksAndComments) {
  std::string text = "1" + std::string(300000, ' ') + "\n#" + std::string(300000, 'c') + "\n2\n";
  EXPECT_EQ(read_all(text, STREAM_TEXT, 1), "1|2|END");
}

TEST(ReadBinary, DoubleRecordsAndSeparator) {
  std::vector<double> v = {1, 2, 3, 4, DBL_MAX, 5, 6};
  EXPECT_EQ(read_all(bytes_of(v), STREAM_DOUBLE, 2), "1 2|3 4|/5 6|END");
  // The separator only counts as the first value of a record.
  v = {1, DBL_MAX, DBL_MAX, 2, 3};
  EXPECT_EQ(read_all(bytes_of(v), STREAM_DOUBLE, 2), "1 1.7976931348623157e+308|/2 3|END");
}

TEST(ReadBinary, SingleAndInteger) {
  std::vector<float> f = {1.5f, -2, FLT_MAX, 3};
  EXPECT_EQ(read_all(bytes_of(f), STREAM_SINGLE, 1), "1.5|-2|/3|END");
  std::vector<std::int32_t> i = {7, -8, INT32_MAX, INT32_MIN};
  EXPECT_EQ(read_all(bytes_of(i), STREAM_INTEGER, 1), "7|-8|/-2147483648|END");
}

TEST(ReadBinary, Defects) {
  std::vector<double> three = {1, 2, 3};
  EXPECT_EQ(read_all(bytes_of(three), STREAM_DOUBLE, 2), "1 2|TRUNC");
  // A value cut short is a truncated record, even where a record would begin.
  EXPECT_EQ(read_all(bytes_of(three).substr(0, 20), STREAM_DOUBLE, 1), "1|2|TRUNC");
  std::vector<double> nan = {1, std::nan(""), 3};
  EXPECT_EQ(read_all(bytes_of(nan), STREAM_DOUBLE, 1), "1|NAN");
  std::vector<float> fnan = {std::nanf("")};
  EXPECT_EQ(read_all(bytes_of(fnan), STREAM_SINGLE, 1), "NAN");
}

TEST(ReadBinary, GeneratedFirstValue) {
  // A reader that generates abscissas reads the ordinates only; the
  // separator test applies to the first value actually read.
  std::vector<double> v = {10, 20, DBL_MAX, 30};
  temp_file f(bytes_of(v));
  stream_reader r;
  stream_reader_init(&r, f.fp, STREAM_DOUBLE);
  double rec[2] = {0, 0};
  EXPECT_EQ(stream_read_record(&r, rec + 1, 1), STREAM_OK);
  EXPECT_EQ(rec[1], 10);
  EXPECT_EQ(stream_read_record(&r, rec + 1, 1), STREAM_OK);
  EXPECT_EQ(stream_read_record(&r, rec + 1, 1), STREAM_DATASET_END);
  EXPECT_EQ(stream_read_record(&r, rec + 1, 1), STREAM_OK);
  EXPECT_EQ(rec[1], 30);
  EXPECT_EQ(stream_read_record(&r, rec + 1, 1), STREAM_END);
}

TEST(ReadValue, NoDatasetStructureAndRewind) {
  temp_file f("10\n\n\n# c\n100\n");
  stream_reader r;
  stream_reader_init(&r, f.fp, STREAM_TEXT);
  double v;
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(stream_read_value(&r, &v), STREAM_OK);
    EXPECT_EQ(v, 10);
    ASSERT_EQ(stream_read_value(&r, &v), STREAM_OK);
    EXPECT_EQ(v, 100);
    EXPECT_EQ(stream_read_value(&r, &v), STREAM_END);
    EXPECT_EQ(stream_read_value(&r, &v), STREAM_END);
    EXPECT_TRUE(stream_rewind(&r));
  }
  std::vector<double> d = {DBL_MAX};
  temp_file g(bytes_of(d));
  stream_reader_init(&r, g.fp, STREAM_DOUBLE);
  ASSERT_EQ(stream_read_value(&r, &v), STREAM_OK);
  EXPECT_EQ(v, DBL_MAX);
}

TEST(ReadRecord, HugeRecordLengthCostsOnlyTheInput) {
  // A record length far beyond the input must not be allocated up front.
  std::vector<double> v;
  temp_file f("1 2 3\n");
  stream_reader r;
  stream_reader_init(&r, f.fp, STREAM_TEXT);
  EXPECT_EQ(stream_read_record(&r, &v, std::size_t(1) << 40), STREAM_TRUNCATED);
  EXPECT_EQ(v.size(), 3u);
  EXPECT_EQ(stream_read_record(&r, &v, 1), STREAM_END);
}

}  // namespace
