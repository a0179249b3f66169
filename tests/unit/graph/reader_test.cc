// The dataset reader: formats, dataset boundaries, attributes stamped on the
// points, generated abscissas, logarithmic axes, transposition, defects.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "plotter.h"
#include "reader.h"

const char *progname = "graph";

// The plotter side of plot-as-you-go, recorded instead of drawn.
static std::vector<Point> plotted;
static int flushes;
void point_plotter_init(PointPlotter *, Multigrapher *) {}
void point_plotter_add(PointPlotter *, const Point *point) { plotted.push_back(*point); }
// How many points had been plotted at each send of what the plotter held.
static std::mutex send_mutex;
static std::condition_variable send_cv;
static std::vector<std::size_t> sent_at;
void point_plotter_send(PointPlotter *) {
  std::lock_guard<std::mutex> hold(send_mutex);
  sent_at.push_back(plotted.size());
  send_cv.notify_all();
}
void end_polyline_and_flush(Multigrapher *) { flushes++; }

namespace {

struct Options {
  int format = FORMAT_TEXT;
  bool auto_abscissa = false;
  double delta_x = 1.0, start = 0.0;
  bool transpose = false;
  int log_axis = 0;
  bool auto_bump = true;
  int linemode = 1;
};

struct Result {
  std::vector<Point> points;
  std::vector<Dataset> datasets;
  std::string messages;
};

std::FILE *open_bytes(const std::string &bytes) {
  std::FILE *f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

Reader *make(std::FILE *f, const Options &o) {
  ReaderSettings settings;
  settings.format = o.format;
  settings.auto_abscissa = o.auto_abscissa;
  settings.delta_x = o.delta_x;
  settings.initial_abscissa = o.start;
  settings.auto_bump = o.auto_bump;
  DatasetAttributes attrs;
  attrs.linemode = o.linemode;
  ReaderAxes axes;
  axes.transpose_axes = o.transpose;
  axes.log_x = o.log_axis & 1;
  axes.log_y = o.log_axis & 2;
  return new_reader(f, settings, attrs, axes);
}

Result read_all(const std::string &bytes, const Options &o = Options()) {
  std::FILE *f = open_bytes(bytes);
  Reader *r = make(f, o);
  r->input_name = "-";
  PointStore store;
  Result result;
  testing::internal::CaptureStderr();
  read_file(r, &store, &result.datasets);
  result.messages = testing::internal::GetCapturedStderr();
  PointStore::Cursor cursor(store);
  for (int i = 0; i < store.size(); i++) result.points.push_back(cursor.next());
  delete_reader(r);
  std::fclose(f);
  return result;
}

// x, y, pendown and linemode of each point, for compact comparison.
struct Expect {
  double x, y;
  bool pendown;
  int linemode;
};

void expect_points(const Result &r, const std::vector<Expect> &want) {
  ASSERT_EQ(r.points.size(), want.size()) << r.messages;
  for (size_t i = 0; i < want.size(); i++) {
    SCOPED_TRACE("point " + std::to_string(i));
    EXPECT_DOUBLE_EQ(r.points[i].x, want[i].x);
    EXPECT_DOUBLE_EQ(r.points[i].y, want[i].y);
    EXPECT_EQ(r.points[i].pendown, want[i].pendown);
    EXPECT_EQ(r.points[i].linemode, want[i].linemode);
  }
}

template <typename T>
std::string bytes_of(std::initializer_list<T> values) {
  std::string s;
  for (T v : values) s.append(reinterpret_cast<const char *>(&v), sizeof v);
  return s;
}

TEST(ReaderText, DatasetsEndAtEmptyLinesAndBumpTheLineMode) {
  struct Case {
    const char *name, *input;
    std::vector<Expect> want;
  } cases[] = {
      {"two datasets", "1 2\n3 4\n\n5 6\n", {{1, 2, false, 1}, {3, 4, true, 1}, {5, 6, false, 2}}},
      {"second empty line: empty middle dataset",
       "1 2\n\n\n5 6\n",
       {{1, 2, false, 1}, {5, 6, false, 3}}},
      {"several records on a line", "1 2 3 4", {{1, 2, false, 1}, {3, 4, true, 1}}},
      {"a record spans lines", "1\n2\n3 4\n", {{1, 2, false, 1}, {3, 4, true, 1}}},
      {"comment inside a dataset", "1 2\n# note\n3 4\n", {{1, 2, false, 1}, {3, 4, true, 1}}},
      {"comment then empty line ends it",
       "1 2\n# note\n\n3 4\n",
       {{1, 2, false, 1}, {3, 4, false, 2}}},
      {"trailing comment then empty line",
       "1 2 # note\n\n3 4\n",
       {{1, 2, false, 1}, {3, 4, false, 2}}},
      {"comment at the start", "# header\n1 2\n", {{1, 2, false, 1}}},
      {"CRLF line ends", "1 2\r\n\r\n3 4\r\n", {{1, 2, false, 1}, {3, 4, false, 2}}},
      {"blanks on the empty line", "1 2\n \t \n3 4\n", {{1, 2, false, 1}, {3, 4, false, 2}}},
      {"directive sets mode and symbol",
       "1 2\n# m = 5, S = 3\n3 4\n\n5 6\n",
       {{1, 2, false, 1}, {3, 4, false, 5}, {5, 6, false, 6}}},
      {"directive without blanks", "#m=4,S=2\n1 2\n", {{1, 2, false, 4}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Result r = read_all(c.input);
    EXPECT_EQ(r.messages, "");
    expect_points(r, c.want);
  }
  Result r = read_all("1 2\n# m = 5, S = 3\n3 4\n");
  EXPECT_EQ(r.points[1].symbol, 3);
  EXPECT_EQ(r.points[0].symbol, 0);
}

TEST(ReaderText, LineModesWithAndWithoutAutoBump) {
  const char *three = "1 1\n\n2 2\n\n3 3\n";
  Options zero;
  zero.linemode = 0;
  expect_points(read_all(three, zero), {{1, 1, false, 0}, {2, 2, false, -1}, {3, 3, false, -2}});
  Options off;
  off.auto_bump = false;
  off.linemode = 2;
  expect_points(read_all(three, off), {{1, 1, false, 2}, {2, 2, false, 2}, {3, 3, false, 2}});
  // At the ends of the int range the count stays put instead of wrapping.
  Options top;
  top.linemode = INT_MAX;
  expect_points(read_all(three, top),
                {{1, 1, false, INT_MAX}, {2, 2, false, INT_MAX}, {3, 3, false, INT_MAX}});
  Options bottom;
  bottom.linemode = INT_MIN;
  expect_points(read_all("1 1\n\n2 2\n", bottom), {{1, 1, false, INT_MIN}, {2, 2, false, INT_MIN}});
}

TEST(ReaderText, NumbersAsPercentLfReadsThem) {
  // Signs, hexadecimal, exponents, a bare point: all that "%lf" takes.
  expect_points(read_all("+1 0x10\n.5 -2.\n1e3 1E-3\n"),
                {{1, 16, false, 1}, {0.5, -2, true, 1}, {1000, 0.001, true, 1}});
  // "12abc": the beginning converts, then "abc" ends the stream.
  Result r = read_all("1 12abc 3 4");
  expect_points(r, {{1, 12, false, 1}});
  EXPECT_EQ(r.messages,
            "graph: the standard input is read only up to `abc', which is not a number\n");
}

TEST(ReaderText, ConversionAgreesWithTheCLibraryBitForBit) {
  // Short decimals go through a fast exact path, the rest through the
  // general conversions; every value must come out as strtod has it.
  std::vector<std::string> words = {"-0",
                                    "0.1",
                                    "123456789012345",
                                    "1234567890123456",
                                    "9007199254740993",
                                    "1e22",
                                    "1e23",
                                    "1e-22",
                                    "1e-23",
                                    "4.35e-7",
                                    "-2.5E+3",
                                    "7e0",
                                    "0.000001",
                                    "1.7976931348623157e308",
                                    "4.9e-324",
                                    "2.2250738585072014e-308",
                                    "00012.5000"};
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  char text[64];
  for (int i = 0; i < 2000; i++) {
    double v = (next() % 2000000) / 7.0 * std::pow(10.0, static_cast<int>(next() % 40) - 20);
    const char *formats[] = {"%.6g", "%.17g", "%.15e", "%.3f"};
    std::snprintf(text, sizeof text, formats[i % 4], i % 2 ? v : -v);
    words.push_back(text);
  }
  std::string input;
  for (const std::string &w : words) input += "1 " + w + "\n";
  Result r = read_all(input);
  ASSERT_EQ(r.points.size(), words.size());
  for (size_t i = 0; i < words.size(); i++) {
    double want = std::strtod(words[i].c_str(), nullptr);
    EXPECT_EQ(std::memcmp(&r.points[i].y, &want, sizeof want), 0) << words[i];
  }
}

TEST(ReaderText, DefectsEndTheStream) {
  struct Case {
    const char *name, *input;
    int format;
    size_t points;
    const char *message;
  } cases[] = {
      // A word that is not a number stops the reading, with a word.
      {"first value malformed", "1 2\nabc 4\n5 6\n", FORMAT_TEXT, 1,
       "graph: the standard input is read only up to `abc', which is not a number\n"},
      {"a header line", "time value\n1 2\n", FORMAT_TEXT, 0,
       "graph: the standard input is read only up to `time', which is not a number\n"},
      {"a header line in the error-bar form", "x y e\n1 2 3\n", FORMAT_ERRORBAR, 0,
       "graph: the standard input is read only up to `x', which is not a number\n"},
      {"a long word is cut, bytes that do not print are shown as ?",
       "1 2\n\001234567890123456789012345678901234567890123 4\n", FORMAT_TEXT, 1,
       "graph: the standard input is read only up to "
       "`?234567890123456789012345678901234567890...', which is not a number\n"},
      {"a comment header is no word", "# time value\n1 2\n", FORMAT_TEXT, 1, ""},
      {"second value malformed", "1 2\n3 x\n5 6\n", FORMAT_TEXT, 1,
       "graph: an input file terminated prematurely\n"},
      {"odd number of values", "1 2 3", FORMAT_TEXT, 1,
       "graph: an input file terminated prematurely\n"},
      {"error bar missing", "1 2 0.1\n3 4\n", FORMAT_ERRORBAR, 1,
       "graph: an input file (in errorbar format) terminated prematurely\n"},
      {"error bar y missing", "1 2 0.1\n3", FORMAT_ERRORBAR, 1,
       "graph: an input file (in errorbar format) terminated prematurely\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Options o;
    o.format = c.format;
    Result r = read_all(c.input, o);
    EXPECT_EQ(r.points.size(), c.points);
    EXPECT_EQ(r.messages, c.message);
  }
}

TEST(ReaderText, NonFiniteValuesAreDroppedAsGaps) {
  Result r = read_all("1 2\n2 nan\n3 4\n4 inf\n5 6\n");
  expect_points(r, {{1, 2, false, 1}, {3, 4, false, 1}, {5, 6, false, 1}});
  EXPECT_EQ(r.messages,
            "graph: the non-finite point (2,nan) is dropped\n"
            "graph: the non-finite point (4,inf) is dropped\n");
}

TEST(ReaderText, GeneratedAbscissasRestartEveryDataset) {
  Options o;
  o.auto_abscissa = true;
  o.delta_x = 0.5;
  o.start = 10;
  expect_points(read_all("1\n2\n\n3\n", o),
                {{10, 1, false, 1}, {10.5, 2, true, 1}, {10, 3, false, 2}});
  // A trailing word that does not convert ends the stream, and says so.
  Result r = read_all("1 x", o);
  EXPECT_EQ(r.points.size(), 1u);
  EXPECT_EQ(r.messages,
            "graph: the standard input is read only up to `x', which is not a number\n");
}

TEST(ReaderText, LogarithmicAxesDropNonpositiveValues) {
  Options o;
  o.log_axis = 1;
  Result r = read_all("0 5\n100 5\n1000 5\n", o);
  EXPECT_EQ(r.messages, "graph: the inappropriate point (0,5) is dropped, as this is a log plot\n");
  expect_points(r, {{2, 5, false, 1}, {3, 5, true, 1}});

  // A dropped point breaks the polyline.
  o.log_axis = 2;
  r = read_all("1 10\n2 -1\n3 100\n", o);
  expect_points(r, {{1, 1, false, 1}, {3, 2, false, 1}});

  // An error bar reaching zero or below keeps its point on a log y axis:
  // the end without a logarithm is minus infinity, cut at the axis.
  o.format = FORMAT_ERRORBAR;
  r = read_all("1 10 5\n2 10 10\n3 10 12\n", o);
  ASSERT_EQ(r.points.size(), 3u);
  EXPECT_DOUBLE_EQ(r.points[0].ymin, std::log10(5.0));
  EXPECT_DOUBLE_EQ(r.points[0].ymax, std::log10(15.0));
  EXPECT_EQ(r.points[1].ymin, -HUGE_VAL);
  EXPECT_EQ(r.points[2].ymin, -HUGE_VAL);
  EXPECT_DOUBLE_EQ(r.points[2].ymax, std::log10(22.0));
  EXPECT_EQ(r.messages, "");
  // A point dropped from a log axis is named with the values read, also
  // when the first of them had a logarithm.
  o.log_axis = 3;
  r = read_all("100 -1 1\n", o);
  EXPECT_EQ(r.messages,
            "graph: the inappropriate point (100,-1) is dropped, as this is a log plot\n");

  // The conversion comes before transposition: bit 1 is the value read first.
  Options t;
  t.log_axis = 1;
  t.transpose = true;
  expect_points(read_all("100 7\n", t), {{7, 2, false, 1}});
}

TEST(ReaderText, TranspositionExchangesValuesAndErrorBars) {
  Options o;
  o.transpose = true;
  expect_points(read_all("1 2\n", o), {{2, 1, false, 1}});
  o.format = FORMAT_ERRORBAR;
  Result r = read_all("1 2 0.5\n", o);
  ASSERT_EQ(r.points.size(), 1u);
  const Point &p = r.points[0];
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 1);
  EXPECT_TRUE(p.have_x_errorbar);
  EXPECT_FALSE(p.have_y_errorbar);
  EXPECT_EQ(p.xmin, 1.5);
  EXPECT_EQ(p.xmax, 2.5);
  EXPECT_EQ(p.ymin, 0);
}

TEST(ReaderBinary, SeparatorsTruncationAndNaN) {
  Options d;
  d.format = FORMAT_DOUBLE;
  expect_points(read_all(bytes_of<double>({1, 2, DBL_MAX, 3, 4}), d),
                {{1, 2, false, 1}, {3, 4, false, 2}});

  Options f;
  f.format = FORMAT_FLOAT;
  expect_points(read_all(bytes_of<float>({1, 2, FLT_MAX, 3, 4}), f),
                {{1, 2, false, 1}, {3, 4, false, 2}});

  Options i;
  i.format = FORMAT_INT;
  expect_points(read_all(bytes_of<int>({-1, 2, INT_MAX, 3, 4}), i),
                {{-1, 2, false, 1}, {3, 4, false, 2}});

  // With generated abscissas the separator is the first value read.
  d.auto_abscissa = true;
  expect_points(read_all(bytes_of<double>({5, 6, DBL_MAX, 7}), d),
                {{0, 5, false, 1}, {1, 6, true, 1}, {0, 7, false, 2}});
  d.auto_abscissa = false;

  Result r = read_all(bytes_of<double>({1, 2, 3}), d);
  EXPECT_EQ(r.points.size(), 1u);
  EXPECT_EQ(r.messages, "graph: an input file (in binary format) terminated prematurely\n");

  // A value cut short is no value: at the start of a record too, the
  // record was cut short, whether the abscissas are read or generated.
  r = read_all(bytes_of<double>({1, 2}) + "abc", d);
  EXPECT_EQ(r.points.size(), 1u);
  EXPECT_EQ(r.messages, "graph: an input file (in binary format) terminated prematurely\n");
  d.auto_abscissa = true;
  r = read_all(bytes_of<double>({1, 2}) + "abc", d);
  EXPECT_EQ(r.points.size(), 2u);
  EXPECT_EQ(r.messages, "graph: an input file (in binary format) terminated prematurely\n");
  Options short_int;
  short_int.format = FORMAT_INT;
  r = read_all(bytes_of<int>({1, 2}) + "ab", short_int);
  EXPECT_EQ(r.points.size(), 1u);
  EXPECT_EQ(r.messages, "graph: an input file (in binary format) terminated prematurely\n");
  d.auto_abscissa = false;

  r = read_all(bytes_of<double>({1, 2, 3, NAN, 5, 6}), d);
  EXPECT_EQ(r.points.size(), 1u);
  EXPECT_EQ(r.messages, "graph: a NaN (not-a-number) was encountered in a binary input file\n");
}

TEST(ReaderGnuplot, TablesOfBothStyles) {
  Options g;
  g.format = FORMAT_GNUPLOT;
  const char *table =
      "# Curve 0 of 1, 4 points\n"
      "# x y type\n"
      " 1  2  i\n"
      " 2  3  o\n"
      " 3  4  u\n"
      " 4  5  i\n"
      "\n"
      "i x=5 y=6\n"
      "u x=6 y=7\n"
      "o x=7 y=8";  // no line end after the last point
  Result r = read_all(table, g);
  EXPECT_EQ(r.messages, "");
  expect_points(
      r, {{1, 2, false, 1}, {2, 3, true, 1}, {4, 5, false, 1}, {5, 6, false, 2}, {7, 8, false, 2}});

  // Empty lines followed by nothing but white space end the stream.
  r = read_all(" 1 2 i\n\n  \n\n", g);
  EXPECT_EQ(r.points.size(), 1u);
  EXPECT_EQ(r.messages, "");

  for (const char *bad : {" 1 2 q\n 3 4 i\n", " 1 2\n", "x 1 2\n", " 1 2 i\n# cut"}) {
    SCOPED_TRACE(bad);
    r = read_all(bad, g);
    EXPECT_EQ(r.messages, "graph: an input file in gnuplot format could not be parsed\n");
  }
}

TEST(ReaderStore, CollectsEveryPointAndListsTheDatasets) {
  std::string input;
  for (int i = 0; i < 100000; i++) input += std::to_string(i) + " 1\n";
  input += "\n\n5 5\n#m=4,S=2\n6 6\n";
  Result r = read_all(input);
  ASSERT_EQ(r.points.size(), 100002u);
  EXPECT_EQ(r.points[99999].x, 99999);
  // Empty datasets are not listed; each listed one starts at its first
  // point, with the attributes it was read with.
  ASSERT_EQ(r.datasets.size(), 3u);
  EXPECT_EQ(r.datasets[1].first_point, 100000);
  EXPECT_EQ(r.datasets[1].attributes.linemode, 3);
  EXPECT_EQ(r.datasets[2].first_point, 100001);
  EXPECT_EQ(r.datasets[2].attributes.linemode, 4);
  EXPECT_EQ(r.datasets[2].attributes.symbol, 2);
  EXPECT_STREQ(r.datasets[0].input_name, "-");
}

TEST(ReaderFiles, AlteringTheReaderStartsAPolylineAndKeepsTheCount) {
  std::FILE *a = open_bytes("1 1\n\n2 2\n");
  std::FILE *b = open_bytes("3 3\n");
  Reader *r = make(a, Options());
  plotted.clear();
  flushes = 0;
  read_and_plot_file(r, nullptr);
  // Only the line mode is changed at the next file; the symbol is kept
  // from the first file even though a new one is passed.
  DatasetAttributes next;
  next.symbol = 7;
  next.symbol_size = 0.05;
  next.symbol_font_name = "x";
  next.linemode = 9;
  next.line_width = 0.1;
  next.fill_fraction = 0.5;
  next.use_color = true;
  AttributeChanges changes;
  changes.linemode = true;
  alter_reader_parameters(r, b, ReaderSettings(), next, changes);
  read_and_plot_file(r, nullptr);
  ASSERT_EQ(plotted.size(), 3u);
  EXPECT_EQ(plotted[1].linemode, 2);
  EXPECT_EQ(plotted[2].linemode, 9);
  EXPECT_FALSE(plotted[2].pendown);
  EXPECT_EQ(plotted[2].symbol, 0);
  EXPECT_EQ(flushes, 3);  // one per dataset
  delete_reader(r);
  std::fclose(a);
  std::fclose(b);

  // Without a change, the bumped line mode continues into the next file.
  a = open_bytes("1 1\n\n2 2\n");
  b = open_bytes("3 3\n");
  r = make(a, Options());
  plotted.clear();
  read_and_plot_file(r, nullptr);
  alter_reader_parameters(r, b, ReaderSettings(), DatasetAttributes(), AttributeChanges());
  read_and_plot_file(r, nullptr);
  EXPECT_EQ(plotted[2].linemode, 3);
  delete_reader(r);
  std::fclose(a);
  std::fclose(b);
}

// Drawing as it reads from a pipe, the points read so far are sent on
// before the reader waits for more: the writer gives the next line only
// once the last one has been sent, so a reader that held points back while
// waiting would stall until the writer gave up.
TEST(ReaderFiles, PointsReadFromAPipeAreSentBeforeTheReaderWaits) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::FILE *in = fdopen(fds[0], "r");
  plotted.clear();
  sent_at.clear();
  bool all_sent = true;
  std::thread writer([&] {
    const char *lines[] = {"1 1\n", "2 2\n", "3 3\n"};
    for (std::size_t k = 0; k < 3; k++) {
      EXPECT_EQ(write(fds[1], lines[k], 4), 4);
      std::unique_lock<std::mutex> hold(send_mutex);
      if (!send_cv.wait_for(hold, std::chrono::seconds(10),
                            [&] { return !sent_at.empty() && sent_at.back() == k + 1; }))
        all_sent = false;
    }
    close(fds[1]);
  });
  Reader *r = make(in, Options());
  read_and_plot_file(r, nullptr);
  writer.join();
  EXPECT_TRUE(all_sent);
  EXPECT_EQ(plotted.size(), 3u);
  delete_reader(r);
  std::fclose(in);
}

}  // namespace
