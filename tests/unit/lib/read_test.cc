// Reading dataset streams: records, dataset ends and defects in each encoding.
#include "stream.h"
#include "stream_test_util.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

TEST(ReadText, ShortDecimalsAgreeWithStrtodBitForBit) {
  // Short decimals are converted in place, the rest the general way; each
  // must come out as strtod has it, also where a number meets the end of
  // the buffer, and after long numbers as after short ones.
  std::vector<std::string> words = {
      "-0",    "0.1",   "123456789012345", "1234567890123456", "1e22", "1e23",
      "1e-22", "1e-23", "4.35e-7",         "-2.5E+3",          "7e0",  "00012.5000",
      "5.",    ".5",    "1e0005",          "9007199254740993"};
  unsigned seed = 4321;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < 40000; ++i) {
    double v = (next() % 2000000) / 7.0 * std::pow(10.0, int(next() % 40) - 20);
    // Full precision now and then: the reader switches between its ways.
    const char *formats[] = {"%.6g", "%.15g", "%.17g", "%.3f", "%.17g", "%.9e"};
    char buf[64];
    std::snprintf(buf, sizeof buf, formats[i % 6], i % 2 ? v : -v);
    words.push_back(buf);
  }
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) text += words[k] + (k % 3 ? " " : "\n");
  temp_file f(text);
  stream_reader r;
  stream_reader_init(&r, f.fp, STREAM_TEXT);
  for (const std::string &w : words) {
    double v, want = std::strtod(w.c_str(), nullptr);
    ASSERT_EQ(stream_read_record(&r, &v, 1), STREAM_OK) << w;
    ASSERT_EQ(std::memcmp(&v, &want, sizeof v), 0) << w;
  }
  double v;
  EXPECT_EQ(stream_read_record(&r, &v, 1), STREAM_END);
}

// A stream in memory has no descriptor: it is read through the C library.
TEST(ReadMemory, StreamWithoutADescriptor) {
  std::string text;
  for (int k = 0; k < 50000; ++k) text += std::to_string(k) + (k % 2 ? "\n" : " ");
  text += "\n0.25 1";
  FILE *fp = fmemopen(text.data(), text.size(), "r");
  ASSERT_NE(fp, nullptr);
  ASSERT_LT(fileno(fp), 0);
  stream_reader r;
  stream_reader_init(&r, fp, STREAM_TEXT);
  double v[2];
  for (int k = 0; k < 50000; k += 2) {
    ASSERT_EQ(stream_read_record(&r, v, 2), STREAM_OK);
    ASSERT_EQ(v[0], k);
    ASSERT_EQ(v[1], k + 1);
  }
  EXPECT_EQ(stream_read_record(&r, v, 2), STREAM_DATASET_END);
  EXPECT_EQ(stream_read_record(&r, v, 2), STREAM_OK);
  EXPECT_EQ(v[0], 0.25);
  EXPECT_EQ(stream_read_record(&r, v, 2), STREAM_END);
  // It can be read again from the start.
  ASSERT_TRUE(stream_rewind(&r));
  ASSERT_EQ(stream_read_record(&r, v, 2), STREAM_OK);
  EXPECT_EQ(v[1], 1);
  std::fclose(fp);
}

TEST(ReadResume, TheSameStreamReadAgainGoesOnWhereItStopped) {
  // A word stops the reading; it is still there for the next reading.
  temp_file f("1 2\nword 3\n");
  stream_reader r;
  stream_reader_init(&r, f.fp, STREAM_TEXT);
  double v[2];
  ASSERT_EQ(stream_read_record(&r, v, 2), STREAM_OK);
  EXPECT_EQ(stream_read_record(&r, v, 2), STREAM_END);
  char word[8];
  EXPECT_EQ(std::string(word, stream_peek_word(&r, word, 8)), "word");
  EXPECT_EQ(stream_read_record(&r, v, 2), STREAM_END);  // ended until resumed
  stream_reader_resume(&r, STREAM_TEXT);
  EXPECT_EQ(stream_read_record(&r, v, 2), STREAM_END);
  EXPECT_EQ(std::string(word, stream_peek_word(&r, word, 3)), "wor");

  // A stream that ended stays ended, in whatever encoding it is read next;
  // a binary value cut short is no value, not text for the next reading.
  std::vector<double> d = {1, 2};
  temp_file g(bytes_of(d) + "5 6");
  stream_reader_init(&r, g.fp, STREAM_DOUBLE);
  ASSERT_EQ(stream_read_record(&r, v, 2), STREAM_OK);
  EXPECT_EQ(stream_read_record(&r, v, 2), STREAM_TRUNCATED);
  stream_reader_resume(&r, STREAM_TEXT);
  EXPECT_EQ(stream_read_record(&r, v, 2), STREAM_END);
  EXPECT_EQ(stream_peek_word(&r, word, 8), 0u);

  // What was read ahead is not lost when the encoding changes.
  temp_file h("1 2\n\n3 4\n");
  stream_reader_init(&r, h.fp, STREAM_TEXT);
  ASSERT_EQ(stream_read_record(&r, v, 2), STREAM_OK);
  EXPECT_EQ(stream_read_record(&r, v, 2), STREAM_DATASET_END);
  stream_reader_resume(&r, STREAM_TEXT);
  ASSERT_EQ(stream_read_record(&r, v, 2), STREAM_OK);
  EXPECT_EQ(v[0], 3);
}

TEST(ReadPeekWord, BoundedAndLeftUnread) {
  std::string long_word(100000, 'x');
  temp_file f("  " + long_word + " 1");
  stream_reader r;
  stream_reader_init(&r, f.fp, STREAM_TEXT);
  double v;
  ASSERT_EQ(stream_read_record(&r, &v, 1), STREAM_END);
  char word[41];
  EXPECT_EQ(stream_peek_word(&r, word, 41), 41u);
  EXPECT_EQ(std::string(word, 41), long_word.substr(0, 41));
  // A word that goes on to the end of the stream.
  temp_file g("1 ab\001");
  stream_reader_init(&r, g.fp, STREAM_TEXT);
  ASSERT_EQ(stream_read_record(&r, &v, 1), STREAM_OK);
  ASSERT_EQ(stream_read_record(&r, &v, 1), STREAM_END);
  EXPECT_EQ(std::string(word, stream_peek_word(&r, word, 41)), "ab\001");
}

TEST(ReadDirectives, ACommentThatSetsModeAndSymbolEndsTheDataset) {
  struct Case {
    const char *name, *input;
    const char *events;  // as read_all writes them, '@m,s' for a directive
  } cases[] = {
      {"directive between records", "1 2\n# m = 5, S = 3\n3 4\n", "1 2|@5,3 3 4|END"},
      {"without blanks", "#m=-4,S=2\n1 2\n", "@-4,2 1 2|END"},
      {"an empty line after it ends one more dataset", "1 2\n# m = 1, S = 1\n\n3 4\n",
       "1 2|@1,1 / 3 4|END"},
      {"an ordinary comment is skipped", "1 2\n# m = x\n3 4\n", "1 2|3 4|END"},
      {"at the end without a line end", "1 2\n# m = 2, S = 0", "1 2|@2,0 END"},
      {"inside a record it is no directive", "1\n# m = 2, S = 0\n2\n", "TRUNC"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    temp_file f(c.input);
    stream_reader r;
    stream_reader_init(&r, f.fp, STREAM_TEXT);
    r.directives = true;
    std::string out;
    double v[2];
    char buf[64];
    for (;;) {
      stream_status s = stream_read_record(&r, v, 2);
      if (s == STREAM_OK) {
        std::snprintf(buf, sizeof buf, "%g %g|", v[0], v[1]);
        out += buf;
      } else if (s == STREAM_DATASET_END && r.directive_read) {
        std::snprintf(buf, sizeof buf, "@%d,%d ", r.directive[0], r.directive[1]);
        out += buf;
      } else if (s == STREAM_DATASET_END) {
        out += "/ ";
      } else {
        out += s == STREAM_END ? "END" : "TRUNC";
        break;
      }
    }
    EXPECT_EQ(out, c.events);
  }
  // Without directives the same line is a comment.
  EXPECT_EQ(read_all("1 2\n# m = 5, S = 3\n3 4\n", STREAM_TEXT, 2), "1 2|3 4|END");
}

// Every event of a table: "x y|" per point ("u" before it when undefined
// points were skipped), "/" per dataset end, then "END" or "BAD".
std::string read_table(const std::string &bytes) {
  temp_file f(bytes);
  stream_reader r;
  stream_reader_init(&r, f.fp, STREAM_TEXT);
  std::string out;
  for (;;) {
    double x = 0, y = 0;
    bool undefined = false;
    table_status s = stream_read_table_point(&r, &x, &y, &undefined);
    if (undefined) out += "u";
    if (s == TABLE_POINT) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%g %g|", x, y);
      out += buf;
    } else if (s == TABLE_DATASET_END) {
      out += "/";
    } else {
      out += s == TABLE_END ? "END" : "BAD";
      return out;
    }
  }
}

TEST(ReadTable, PointsOfBothStylesAndTheirDefects) {
  struct Case {
    const char *name, *input, *events;
  } cases[] = {
      {"columns", "# Curve 0\n# x y type\n 1 2 i\n 2 3 o\n", "1 2|2 3|END"},
      {"undefined point", " 1 2 i\n 3 4 u\n 5 6 i\n", "1 2|u5 6|END"},
      {"named values", "i x=5 y=6\nu x=6 y=7\no x=7 y=8", "5 6|u7 8|END"},
      {"C lines are skipped", "C c\n1 2 i\n", "1 2|END"},
      {"empty line ends a dataset", "1 2 i\n\n3 4 i\n", "1 2|/3 4|END"},
      {"unless only white space follows", "1 2 i\n\n  \n\n", "1 2|END"},
      {"unknown type", " 1 2 q\n 3 4 i\n", "BAD"},
      {"missing type", " 1 2\n", "BAD"},
      {"not a number", "x 1 2\n", "BAD"},
      {"comment cut by the end", " 1 2 i\n# cut", "1 2|BAD"},
      {"bad named values", "i x=5 z=6\n", "BAD"},
  };
  for (const Case &c : cases) EXPECT_EQ(read_table(c.input), c.events) << c.name;
  // Only the first 1024 bytes of a line are examined.
  EXPECT_EQ(read_table("1 2" + std::string(1020, ' ') + "i\n"), "1 2|END");
  EXPECT_EQ(read_table("1 2" + std::string(1021, ' ') + "i\n"), "BAD");
}

}  // namespace
