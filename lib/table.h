// Delimited tables as people have them: rows of fields separated by a
// comma, a tab, a semicolon or runs of white space, perhaps under a header
// row of names, with numbers, time stamps and gaps in the fields.
//
// What is read: a UTF-8 byte-order mark at the start; '#' comment lines;
// fields quoted as RFC 4180 writes them ("a,b", "say ""hi""", line ends
// within quotes); CRLF line ends; blanks around fields. An empty line ends a
// dataset. A field is a number (as std::from_chars reads a decimal, with an
// optional '+'), a time stamp (timestamp.h) or a gap: empty, NA, NaN, nan,
// NAN, null or NULL. A row with any other field is bad: it is reported, with
// the line it stands on, and skipped.
//
// The delimiter is found on the first line that is not a comment (and the
// next one, when it is already at hand): the one of tab, comma and
// semicolon that occurs outside quotes, as often on both lines, and most
// often; white space when none does. The first line is a header when one of
// its fields is not a number, a time stamp or a gap.
//
// The table reads from a stream_reader's buffer, so that a program can look
// at the start of an input and still read it as plain text. A row costs no
// allocation once the first rows have been read.
#ifndef VEX_TABLE_H
#define VEX_TABLE_H

#include <cstddef>
#include <string>
#include <vector>

#include "repeats.h"
#include "stream.h"
#include "timestamp.h"

// The delimiter that stands for runs of blanks and tabs.
constexpr char table_whitespace = ' ';

struct table_settings {
  char delimiter = 0;  // 0: detected; table_whitespace; or the character
  time_reading time;   // how time stamps are read
};

// What the first line of an input says about it.
struct table_shape {
  bool has_header = false;  // the first line holds names
  bool has_time = false;    // the first line holds a time stamp
  char delimiter = table_whitespace;
  std::size_t fields = 0;           // fields of the first line
  bool first_field_time = false;    // its first field is a time stamp
  bool first_field_number = false;  // it begins with a number ("%lf")
};

// Whether an input of no declared format is a table: its fields are
// separated by commas or semicolons (outside quotes and comments), or its
// first field is a time stamp, or a name of a header. Text that begins with
// a number as the plain-text reader reads one ("1 2", but also "3+4" or
// "5nan") is read as it always was: values in records that may span lines.
inline bool table_by_default(const table_shape &shape) {
  return shape.delimiter == ',' || shape.delimiter == ';' || shape.first_field_time ||
         (shape.has_header && !shape.first_field_number);
}

// The delimiter an option argument names: one character, or one of the
// words comma, tab, semicolon, space (white space) and whitespace. False
// when it names none.
bool table_delimiter_from_arg(const char *arg, char *delimiter);

// Steps over a UTF-8 byte-order mark at the read position, if there is one.
void table_skip_bom(stream_reader *in);

// Looks at the first line of the input (past a byte-order mark and comment
// lines), waiting for it to arrive, and at the next one when it is already
// read; consumes nothing. With no delimiter given, one is detected.
table_shape table_detect(stream_reader *in, const table_settings &settings);

enum table_row_status {
  TABLE_ROW_READ,        // `values` holds the row
  TABLE_ROW_BAD,         // the row was skipped: bad_field and bad_text say why
  TABLE_ROW_EMPTY,       // an empty line: the end of a dataset
  TABLE_ROW_END,         // the end of the input
  TABLE_ROW_READ_ERROR,  // the system reported a read error
};

enum table_column_kind : unsigned char { COLUMN_UNKNOWN, COLUMN_NUMBER, COLUMN_TIME };

struct table_reader {
  stream_reader *in = nullptr;
  table_settings settings;
  table_shape shape;
  std::vector<std::string> names;        // the header's, or empty
  std::size_t columns = 0;               // fields of the header or of the first row
  long long line = 0;                    // the line the last row began on, from 1
  long long next_line = 1;               // the line at the read position
  std::vector<double> values;            // `columns` values; a gap is a NaN
  std::vector<table_column_kind> kinds;  // what each column has held so far
  std::size_t fields_read = 0;           // fields of the last row, before gaps filled
  // After TABLE_ROW_BAD: the (1-based) field and a beginning of its text;
  // `extra` when the row had more fields than the table's columns.
  std::size_t bad_field = 0;
  std::string bad_text;
  bool extra = false;
  std::string scratch;  // a quoted field with doubled quotes, unescaped
};

// Starts reading an input with its first lines: detects its shape (unless
// `shape` is given), and reads the byte-order mark, the comment lines before
// the first row and the header.
void table_open(table_reader *t, stream_reader *in, const table_settings &settings,
                const table_shape *shape = nullptr);

// Reads the next row.
table_row_status table_read_row(table_reader *t);

// The column named `name`, or -1. Names are compared exactly.
long table_find_column(const table_reader *t, const char *name, std::size_t length);

// Reports the bad row that the last read skipped: "%s: the row at line %lld
// of `%s' is disregarded, as ..." (or "of the standard input" when the name
// is "-"), counted with the other messages of its kind.
void table_report_bad_row(const table_reader *t, const char *input_name);
extern message_kind table_bad_rows;

#endif
