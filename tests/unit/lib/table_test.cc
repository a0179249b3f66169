// Reading delimited tables: delimiters, headers, quoting, line ends, gaps,
// bad rows and their line numbers, and rows that cross the buffer's end.
#include "table.h"
#include "stream_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Every event of a table: "[names]" when it has a header, then "1 2|" per
// row (a gap is "-"), "/" per empty line, "!L.F" for a bad row at line L
// (field F, or "+" for extra fields), and "END".
std::string read_table(const std::string &bytes, char delimiter = 0) {
  temp_file f(bytes);
  stream_reader r;
  stream_reader_init(&r, f.fp, STREAM_TEXT);
  table_settings settings;
  // Zero leaves the choice of delimiter to table_open.
  settings.delimiter = delimiter;
  table_reader t;
  table_open(&t, &r, settings);
  std::string out;
  // table_open has already taken the header, so the names are known before the first row is read.
  if (t.shape.has_header) {
    out += "[";
    for (std::size_t k = 0; k < t.names.size(); ++k) {
      if (k) out += ",";
      out += t.names[k];
    }
    out += "]";
  }
  for (;;) {
    table_row_status s = table_read_row(&t);
    if (s == TABLE_ROW_READ) {
      // Runs over the table's columns, not the fields on the line: "1,2" under three names gives
      // "1 2 -".
      for (std::size_t k = 0; k < t.columns; ++k) {
        char buf[64];
        // A gap arrives as NaN, so an empty field, a missing one and the word NaN all print "-".
        if (std::isnan(t.values[k]))
          std::snprintf(buf, sizeof buf, "%s-", k ? " " : "");
        else
          std::snprintf(buf, sizeof buf, "%s%.17g", k ? " " : "", t.values[k]);
        out += buf;
      }
      out += "|";
    } else if (s == TABLE_ROW_EMPTY) {
      out += "/";
    } else if (s == TABLE_ROW_BAD) {
      out += "!";
      out += std::to_string(t.line);
      out += ".";
      // Fields count from 1. Extra fields are tested first, as they have no column to name.
      out += t.extra ? std::string("+") : std::to_string(t.bad_field);
    } else {
      // Any status not handled above ends the loop too, so an error cannot make it run forever.
      out += s == TABLE_ROW_END ? "END" : "ERR";
      return out;
    }
  }
}

TEST(Table, DelimitersAndHeaders) {
  const struct {
    const char *name, *input, *events;
  } cases[] = {
      {"comma with header", "t,a,b\n1,2,3\n4,5,6\n", "[t,a,b]1 2 3|4 5 6|END"},
      {"tab", "t\ta\n1\t2\n", "[t,a]1 2|END"},
      {"semicolon", "t;a\n1;2\n", "[t,a]1 2|END"},
      {"white space runs", "t  a   b\n 1  2 3 \n", "[t,a,b]1 2 3|END"},
      {"the first line decides when the next disagrees", "a,b,c\n1,2\n", "[a,b,c]1 2 -|END"},
      {"headerless comma", "1,2\n3,4\n", "1 2|3 4|END"},
      {"blanks around fields", " t , a \n 1 , 2 \n", "[t,a]1 2|END"},
      {"semicolon beats the comma of a quoted name", "\"a,b\";c\n1;2\n", "[a,b,c]1 2|END"},
      {"header of quoted names", "\"x\",\"y\"\n1,2\n", "[x,y]1 2|END"},
      {"doubled quotes", "\"say \"\"hi\"\"\",b\n1,2\n", "[say \"hi\",b]1 2|END"},
      {"quoted line end", "\"two\nlines\",b\n1,2\n3,x\n", "[two\nlines,b]1 2|!4.2END"},
      {"quoted numbers", "a,b\n\"1\",\" 2\"\n", "[a,b]1 2|END"},
      {"crlf", "a,b\r\n1,2\r\n\r\n3,4\r\n", "[a,b]1 2|/3 4|END"},
      {"bom", "\xEF\xBB\xBFx,y\n1,2\n", "[x,y]1 2|END"},
      {"comments before and between", "# logger 7\n#\nx,y\n1,2\n# pause\n3,4\n",
       "[x,y]1 2|3 4|END"},
      {"comment after values under white space", "x y\n1 2 # note\n", "[x,y]1 2|END"},
      {"no line end at the end", "x,y\n1,2", "[x,y]1 2|END"},
      {"numbers of every form", "a,b,c,d\n+1,-2.5e3,0x10,.5\n", "[a,b,c,d]1 -2500 16 0.5|END"},
      {"time column is not a header", "2026-03-01,1\n2026-03-01T00:00:01Z,2\n",
       "1772323200 1|1772323201 2|END"},
      {"empty input", "", "END"},
      {"only a header", "a,b\n", "[a,b]END"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(read_table(c.input), c.events) << c.name;
  }
}

TEST(Table, GivenDelimiter) {
  EXPECT_EQ(read_table("a;b\n1;2,5\n3;4\n", ';'), "[a,b]!2.23 4|END");
  EXPECT_EQ(read_table("a b,c\n1 2,5\n", ' '), "[a,b,c]!2.2END");
}

// Line numbers count the header, comments and empty lines. One empty field after a trailing
// delimiter is let through, while a third value under two names makes the row bad. A date must
// exist in the calendar: February 30 is a bad field.
TEST(Table, GapsAndBadRows) {
  const struct {
    const char *name, *input, *events;
  } cases[] = {
      {"gap words", "a,b,c,d,e,f,g\n,NA,NaN,nan,null,NULL,1\n", "[a,b,c,d,e,f,g]- - - - - - 1|END"},
      {"missing fields are gaps", "a,b,c\n1,2\n", "[a,b,c]1 2 -|END"},
      {"trailing delimiter", "a,b\n1,2,\n", "[a,b]1 2|END"},
      {"extra field", "a,b\n1,2,3\n4,5\n", "[a,b]!2.+4 5|END"},
      {"bad field with its line", "a,b\n1,2\n# c\n3,abc\n5,6\n", "[a,b]1 2|!4.25 6|END"},
      {"empty lines count", "a,b\n\n\n1,x\n", "[a,b]//!4.2END"},
      {"a bad date", "a,b\n2026-02-30,1\n", "[a,b]!2.1END"},
  };
  for (const auto &c : cases) EXPECT_EQ(read_table(c.input), c.events) << c.name;
}

TEST(Table, RowsAcrossTheBuffer) {
  // More than the stream's first buffer, with quoted fields and CRLF.
  std::string input = "\"n\",v\r\n", want = "[n,v]";
  // The rows grow in width with k, about 287 kB in all, so buffer ends can fall at different
  // places in a row. Halves are exact in binary, which makes the printed values match digit for
  // digit.
  for (int k = 0; k < 20000; ++k) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "\"%d\",%.17g\r\n", k, k * 0.5);
    input += buf;
    std::snprintf(buf, sizeof buf, "%d %.17g|", k, k * 0.5);
    want += buf;
  }
  EXPECT_EQ(read_table(input), want + "END");
}

TEST(Table, ColumnsByName) {
  temp_file f("time,temp,hum\n1,2,3\n");
  stream_reader r;
  stream_reader_init(&r, f.fp, STREAM_TEXT);
  table_reader t;
  table_open(&t, &r, table_settings());
  // The index counts from 0, unlike bad_field. The name comes with its length and must match in
  // full: "hu" does not find "hum".
  EXPECT_EQ(table_find_column(&t, "hum", 3), 2);
  EXPECT_EQ(table_find_column(&t, "hu", 2), -1);
}

// Plain numbers stay with the ordinary reader, whether blanks or tabs part them, and even with a
// stray word at the end. A comma or semicolon between values, a quote, a line of names or a date
// makes the input a table. Delimiters inside a comment do not count.
TEST(Table, Detection) {
  const struct {
    const char *input;
    bool by_default;
  } cases[] = {
      {"1 2\n3 4\n", false},   {"1\t2\n", false},     {"# m = 1, S = 2\n1 2\n", false},
      {"1 2 # x\n", false},    {"1 2 3 x\n", false},  {"3+4+0+9\n", false},
      {"-5\v-2\n", false},     {"5nan0nan\n", false}, {"1 2 # a, b\n", false},
      {"1 2 # a; b\n", false}, {"\"a\" 1\n", true},   {"x y\n1 2\n", true},
      {"1,2\n", true},         {"1;2\n", true},       {"2026-03-01 5\n", true},
      {"0x1p3 inf\n", false},
  };
  // A new file and reader for each case, so that the position checked at the end starts from 0.
  for (const auto &c : cases) {
    temp_file f(c.input);
    stream_reader r;
    stream_reader_init(&r, f.fp, STREAM_TEXT);
    EXPECT_EQ(table_by_default(table_detect(&r, table_settings())), c.by_default) << c.input;
    // Nothing was consumed.
    EXPECT_EQ(r.pos, 0u);
  }
}

}  // namespace
