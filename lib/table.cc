// Reading delimited tables from a stream_reader's buffer: finding rows
// (quotes may hold line ends), splitting them into fields, and reading each
// field as a number, a time stamp or a gap.
#include "table.h"
#include "stream_scan.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "progname.h"

message_kind table_bad_rows{"rows that are not numbers, times or gaps"};

namespace {

const char bom[] = "\xEF\xBB\xBF";

const char *data(const stream_reader *in) { return in->buf.data() + in->pos; }
std::size_t avail(const stream_reader *in) { return in->end - in->pos; }

// The first `c` in [p, e), or e.
const char *find(const char *p, const char *e, char c) {
  if (p >= e) return e;
  const void *at = std::memchr(p, c, std::size_t(e - p));
  return at ? static_cast<const char *>(at) : e;
}

// White space between fields as the plain-text reader skips it (the line
// end aside).
bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r' && c != '\n'); }

// A blank around a field: under white space any such space; otherwise a
// blank, or a tab unless tabs separate the fields.
bool blank(char c, char delimiter) {
  if (delimiter == table_whitespace) return space(c);
  return c == ' ' || (c == '\t' && delimiter != '\t');
}

// The offset, from the read position, of the line end that closes the row
// starting `from` bytes in, reading further as needed; a line end within a
// quoted field does not close it, and each one there is counted in
// `inner`. At the end of the input, the offset of its end, `newline` false.
std::size_t row_end(stream_reader *in, std::size_t from, char delimiter, bool *newline,
                    long long *inner) {
  *inner = 0;
  bool quoted = false, field_start = true;
  std::size_t k = from;
  for (;;) {
    const char *b = data(in);
    const std::size_t n = avail(in);
    // Without a quote on the rest of the line the line end closes the row.
    if (!quoted) {
      const void *nl = std::memchr(b + k, '\n', n - k);
      std::size_t stop = nl ? std::size_t(static_cast<const char *>(nl) - b) : n;
      if (std::memchr(b + k, '"', stop - k) == nullptr) {
        if (nl) {
          *newline = true;
          return stop;
        }
        k = n;
        goto more;
      }
      // A field starts where the row does, or after a delimiter or a blank.
      if (k > from) {
        const char c = b[k - 1];
        field_start = c == delimiter || space(c);
      }
    }
    for (; k < n; ++k) {
      const char c = b[k];
      if (quoted) {
        if (c == '"') {
          if (k + 1 == n) break;  // a doubled quote may follow: read on
          if (b[k + 1] == '"')
            ++k;
          else
            quoted = false;
        } else if (c == '\n') {
          ++*inner;
        }
      } else if (c == '\n') {
        *newline = true;
        return k;
      } else if (c == '"' && field_start) {
        quoted = true;
      } else if (c == delimiter || (delimiter == table_whitespace && space(c))) {
        field_start = true;
      } else if (!blank(c, delimiter)) {
        field_start = false;
      }
    }
  more:
    if (!stream_refill(in)) {
      *newline = false;
      return avail(in);
    }
  }
}

// What split_fields found: the count of fields, and whether a quote was
// left open at the end (the row goes on past the line end).
struct split_result {
  std::size_t fields;
  bool open_quote;
};

// Splits [p, e) into fields, handing each to take(k, first, last, escaped):
// unquoted fields without their surrounding blanks, quoted ones without the
// quotes (`escaped` when doubled quotes stand in them). Under white space a
// '#' at the start of a field makes the rest of the line a comment. With a
// `number` handler, a field that is a short plain decimal (most fields) is
// converted on the way and handed to number(k, value) instead.
template <typename Take, typename Number>
split_result split_fields(const char *p, const char *e, char delimiter, Take &&take,
                          Number &&number) {
  const bool ws = delimiter == table_whitespace;
  split_result result{0, false};
  std::size_t &k = result.fields;
  for (;;) {
    while (p < e && blank(*p, delimiter)) ++p;
    if (ws && (p == e || *p == '#')) break;
    if constexpr (!std::is_same_v<Number, std::nullptr_t>) {
      double v;
      if (const char *q = p < e && *p != '"' ? scan_short_decimal(p, e, &v) : nullptr) {
        const char *r = q;
        while (r < e && blank(*r, delimiter)) ++r;
        if (r == e || *r == delimiter || (ws && r > q)) {
          number(k++, v);
          p = r;
          if (p >= e) break;
          if (!ws) ++p;
          if (!ws && p == e) {
            take(k++, p, p, false);
            break;
          }
          continue;
        }
      }
    }
    const char *fs, *fe;
    bool escaped = false;
    if (p < e && *p == '"') {
      fs = ++p;
      for (;;) {
        const char *q = find(p, e, '"');
        if (q == e) {
          fe = p = e;
          result.open_quote = true;
          break;
        }
        if (q + 1 < e && q[1] == '"') {
          escaped = true;
          p = q + 2;
          continue;
        }
        fe = q;
        p = q + 1;
        break;
      }
      // What stands between the closing quote and the delimiter is not
      // part of the field.
      if (ws)
        while (p < e && !space(*p)) ++p;
      else
        p = find(p, e, delimiter);
    } else {
      fs = p;
      if (ws) {
        while (p < e && !space(*p)) ++p;
      } else {
        p = find(p, e, delimiter);
      }
      fe = p;
      while (fe > fs && blank(fe[-1], delimiter)) --fe;
    }
    take(k++, fs, fe, escaped);
    if (p >= e) break;
    ++p;
    if (!ws && p == e) {
      take(k++, p, p, false);  // a delimiter at the end: an empty last field
      break;
    }
  }
  return result;
}

template <typename Take>
split_result split_fields(const char *p, const char *e, char delimiter, Take &&take) {
  return split_fields(p, e, delimiter, take, nullptr);
}

// The offset, from the read position, of the next line end at or after
// `from`, reading further as needed; at the end of the input, the offset of
// its end, with `newline` false.
std::size_t line_end(stream_reader *in, std::size_t from, bool *newline) {
  for (;;) {
    const std::size_t n = avail(in);
    if (from < n) {
      const char *b = data(in);
      if (const void *nl = std::memchr(b + from, '\n', n - from)) {
        *newline = true;
        return std::size_t(static_cast<const char *>(nl) - b);
      }
      from = n;
    }
    if (!stream_refill(in)) {
      *newline = false;
      return avail(in);
    }
  }
}

bool gap(const char *fs, const char *fe) {
  const std::size_t n = std::size_t(fe - fs);
  if (n == 0) return true;
  if (n > 4) return false;
  static const char *const words[] = {"NA", "NaN", "nan", "NAN", "null", "NULL"};
  for (const char *w : words)
    if (std::strlen(w) == n && std::memcmp(w, fs, n) == 0) return true;
  return false;
}

bool number(const char *fs, const char *fe, double *v) {
  const char *s = fs < fe && *fs == '+' && fe - fs > 1 && fs[1] != '-' ? fs + 1 : fs;
  auto res = std::from_chars(s, fe, *v);
  if (res.ptr == fe && res.ec == std::errc()) return true;
  // Every other form that "%lf" reads whole: hexadecimal, infinities, and
  // values out of range (which from_chars leaves unset).
  return fs < fe && scan_double(fs, fe, v) == std::size_t(fe - fs);
}

enum field_kind { FIELD_BAD, FIELD_GAP, FIELD_NUMBER, FIELD_TIME };

field_kind read_field(const char *fs, const char *fe, const table_settings &settings,
                      table_column_kind kind, double *v) {
  const bool time_first = kind == COLUMN_TIME;
  const bool may_be_time = settings.time.format != nullptr || looks_like_iso_date(fs, fe);
  if (time_first && may_be_time && parse_time(fs, fe, settings.time, v)) return FIELD_TIME;
  if (number(fs, fe, v)) return FIELD_NUMBER;
  if (gap(fs, fe)) {
    *v = std::nan("");
    return FIELD_GAP;
  }
  if (!time_first && may_be_time && parse_time(fs, fe, settings.time, v)) return FIELD_TIME;
  return FIELD_BAD;
}

// A quoted field's text with each doubled quote made single.
const char *unescape(const char *fs, const char *fe, std::string *out, const char **end) {
  out->clear();
  for (const char *p = fs; p < fe; ++p) {
    out->push_back(*p);
    if (*p == '"' && p + 1 < fe && p[1] == '"') ++p;
  }
  *end = out->data() + out->size();
  return out->data();
}

// Counts a candidate delimiter outside quotes, and before a comment that
// ends the line ("1 2 # a, b").
std::size_t count_outside_quotes(const char *p, const char *e, char c) {
  std::size_t n = 0;
  bool quoted = false;
  for (const char *start = p; p < e; ++p) {
    if (*p == '"')
      quoted = !quoted;
    else if (*p == '#' && !quoted && (p == start || space(p[-1])))
      break;
    else if (*p == c && !quoted)
      ++n;
  }
  return n;
}

char detect_delimiter(const char *line, const char *line_end, const char *next,
                      const char *next_end) {
  static const char candidates[] = {'\t', ',', ';'};
  char best = table_whitespace;
  std::size_t best_count = 0;
  for (char c : candidates) {
    std::size_t n = count_outside_quotes(line, line_end, c);
    if (n == 0) continue;
    // The next line, when at hand, must agree (a header and its first row).
    if (next && count_outside_quotes(next, next_end, c) != n) continue;
    if (n > best_count) best = c, best_count = n;
  }
  if (best_count > 0 || next == nullptr) return best;
  // No candidate agrees across the lines: the first line decides alone.
  return detect_delimiter(line, line_end, nullptr, nullptr);
}

bool comment_or_blank(const char *p, const char *e) {
  while (p < e && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
  return p == e || *p == '#';
}

const char *trim_cr(const char *b, const char *e) { return e > b && e[-1] == '\r' ? e - 1 : e; }

}  // namespace

bool table_delimiter_from_arg(const char *arg, char *delimiter) {
  static const struct {
    const char *name;
    char delimiter;
  } names[] = {{"comma", ','},
               {"tab", '\t'},
               {"semicolon", ';'},
               {"space", table_whitespace},
               {"whitespace", table_whitespace},
               {"\\t", '\t'}};
  for (const auto &n : names)
    if (std::strcmp(arg, n.name) == 0) return *delimiter = n.delimiter, true;
  // A quote or a line end cannot separate fields.
  if (arg[0] == '\0' || arg[1] != '\0' || arg[0] == '"' || arg[0] == '\n' || arg[0] == '\r')
    return false;
  *delimiter = arg[0] == '\t' ? '\t' : arg[0];
  return true;
}

void table_skip_bom(stream_reader *in) {
  while (avail(in) < 3 && stream_refill(in)) {
  }
  if (avail(in) >= 3 && std::memcmp(data(in), bom, 3) == 0) in->pos += 3;
}

table_shape table_detect(stream_reader *in, const table_settings &settings) {
  table_shape shape;
  while (avail(in) < 3 && stream_refill(in)) {
  }
  std::size_t k = avail(in) >= 3 && std::memcmp(data(in), bom, 3) == 0 ? 3 : 0;
  // The first line that is not a comment, waiting for it as needed.
  std::size_t start, stop;
  bool newline;
  long long inner;
  for (;;) {
    if (k >= avail(in) && !stream_refill(in)) return shape;
    start = k;
    stop = row_end(in, start, settings.delimiter ? settings.delimiter : ',', &newline, &inner);
    if (!comment_or_blank(data(in) + start, data(in) + stop)) break;
    if (!newline) return shape;
    k = stop + 1;
  }
  const char *b = data(in);
  const char *line = b + start, *line_stop = trim_cr(line, b + stop);
  // The next line is looked at only when it has already come.
  const char *next = nullptr, *next_end = nullptr;
  if (newline && stop + 1 < avail(in)) {
    const void *nl = std::memchr(b + stop + 1, '\n', avail(in) - stop - 1);
    if (nl) {
      next = b + stop + 1;
      next_end = trim_cr(next, static_cast<const char *>(nl));
      if (comment_or_blank(next, next_end)) next = nullptr;
    }
  }
  shape.delimiter =
      settings.delimiter ? settings.delimiter : detect_delimiter(line, line_stop, next, next_end);
  std::string scratch;
  shape.fields = split_fields(line, line_stop, shape.delimiter,
                              [&](std::size_t k, const char *fs, const char *fe, bool escaped) {
                                if (escaped) fs = unescape(fs, fe, &scratch, &fe);
                                double v;
                                field_kind kind = read_field(fs, fe, settings, COLUMN_UNKNOWN, &v);
                                if (k == 0) {
                                  // What the plain-text reader would make of it.
                                  shape.first_field_time = kind == FIELD_TIME;
                                  shape.first_field_number = scan_double(fs, fe, &v) > 0;
                                }
                                if (kind == FIELD_BAD) shape.has_header = true;
                                if (kind == FIELD_TIME) shape.has_time = true;
                              })
                     .fields;
  return shape;
}

void table_open(table_reader *t, stream_reader *in, const table_settings &settings,
                const table_shape *shape) {
  *t = table_reader();
  t->in = in;
  t->settings = settings;
  t->shape = shape ? *shape : table_detect(in, settings);
  table_skip_bom(in);
  t->columns = t->shape.fields;
  t->values.assign(t->columns, 0.0);
  t->kinds.assign(t->columns, COLUMN_UNKNOWN);
  if (!t->shape.has_header) return;
  // The header: the first line that is not a comment.
  for (;;) {
    if (avail(in) == 0 && !stream_refill(in)) return;
    bool newline;
    long long inner;
    std::size_t stop = row_end(in, 0, t->shape.delimiter, &newline, &inner);
    const char *b = data(in), *e = trim_cr(b, b + stop);
    in->pos += stop + (newline ? 1 : 0);
    t->next_line += (newline ? 1 : 0) + inner;
    if (comment_or_blank(b, e)) continue;
    t->names.clear();
    split_fields(b, e, t->shape.delimiter,
                 [&](std::size_t, const char *fs, const char *fe, bool escaped) {
                   if (escaped) fs = unescape(fs, fe, &t->scratch, &fe);
                   t->names.emplace_back(fs, fe);
                 });
    t->columns = t->names.size();
    t->values.assign(t->columns, 0.0);
    t->kinds.assign(t->columns, COLUMN_UNKNOWN);
    return;
  }
}

namespace {

// Reads the fields of the row [b, e) into the reader's values. ROW_LONGER
// when a quote is left open at the line end and `may_go_on`.
enum row_fields { ROW_GOOD, ROW_BAD, ROW_LONGER };

row_fields read_fields(table_reader *t, const char *b, const char *e, bool may_go_on) {
  const bool first_row = t->columns == 0;
  bool bad = false;
  // Keeps the fields beyond the table's columns out, unless this is the
  // first row of a table without a header, which sets the columns.
  auto column = [&](std::size_t k, bool empty) {
    if (k < t->values.size()) return true;
    if (first_row) {
      t->values.push_back(0.0);
      t->kinds.push_back(COLUMN_UNKNOWN);
      return true;
    }
    if (!empty) {
      bad = t->extra = true;
      t->bad_field = k + 1;
    }
    return false;
  };
  split_result split = split_fields(
      b, e, t->shape.delimiter,
      [&](std::size_t k, const char *fs, const char *fe, bool escaped) {
        if (bad || !column(k, fs == fe)) return;
        if (escaped) fs = unescape(fs, fe, &t->scratch, &fe);
        double v;
        field_kind kind = read_field(fs, fe, t->settings, t->kinds[k], &v);
        if (kind == FIELD_BAD) {
          bad = true;
          t->extra = false;
          t->bad_field = k + 1;
          t->bad_text.assign(fs, std::size_t(fe - fs) < 40 ? fe : fs + 40);
          return;
        }
        if (kind == FIELD_TIME)
          t->kinds[k] = COLUMN_TIME;
        else if (kind == FIELD_NUMBER && t->kinds[k] == COLUMN_UNKNOWN)
          t->kinds[k] = COLUMN_NUMBER;
        t->values[k] = v;
      },
      [&](std::size_t k, double v) {
        if (bad || !column(k, false)) return;
        if (t->kinds[k] == COLUMN_UNKNOWN) t->kinds[k] = COLUMN_NUMBER;
        t->values[k] = v;
      });
  if (split.open_quote && may_go_on) return ROW_LONGER;
  if (first_row) t->columns = t->values.size();
  if (bad) return ROW_BAD;
  t->fields_read = split.fields;
  // Missing fields at the end of a row are gaps.
  for (std::size_t k = split.fields; k < t->columns; ++k) t->values[k] = std::nan("");
  return ROW_GOOD;
}

}  // namespace

table_row_status table_read_row(table_reader *t) {
  stream_reader *in = t->in;
  for (;;) {
    if (avail(in) == 0 && !stream_refill(in))
      return in->read_error ? TABLE_ROW_READ_ERROR : TABLE_ROW_END;
    bool newline;
    long long inner = 0;
    std::size_t stop = line_end(in, 0, &newline);
    const char *b = data(in), *e = trim_cr(b, b + stop);
    const char *p = b;
    while (p < e && (*p == ' ' || *p == '\t')) ++p;
    t->line = t->next_line;
    if (p == e) {
      in->pos += stop + (newline ? 1 : 0);
      t->next_line += newline ? 1 : 0;
      if (!newline && stop == 0) return in->read_error ? TABLE_ROW_READ_ERROR : TABLE_ROW_END;
      return TABLE_ROW_EMPTY;
    }
    if (*p == '#') {
      in->pos += stop + (newline ? 1 : 0);
      t->next_line += newline ? 1 : 0;
      continue;
    }
    row_fields got = read_fields(t, b, e, newline);
    if (got == ROW_LONGER) {
      // A quoted field holds a line end: the row ends at the first line end
      // outside quotes.
      stop = row_end(in, 0, t->shape.delimiter, &newline, &inner);
      b = data(in);
      e = trim_cr(b, b + stop);
      got = read_fields(t, b, e, false);
    }
    // The row stays in the buffer until the next read: nothing refills it
    // while its fields are read.
    in->pos += stop + (newline ? 1 : 0);
    t->next_line += (newline ? 1 : 0) + inner;
    if (got == ROW_BAD) return TABLE_ROW_BAD;
    return TABLE_ROW_READ;
  }
}

long table_find_column(const table_reader *t, const char *name, std::size_t length) {
  for (std::size_t k = 0; k < t->names.size(); ++k)
    if (t->names[k].size() == length && std::memcmp(t->names[k].data(), name, length) == 0)
      return long(k);
  return -1;
}

void table_report_bad_row(const table_reader *t, const char *input_name) {
  if (!message_wanted(&table_bad_rows)) return;
  char where[64];
  std::snprintf(where, sizeof where, "line %lld", t->line);
  std::string of = "the standard input";
  if (input_name != nullptr && std::strcmp(input_name, "-") != 0)
    of.assign("`").append(input_name).append("'");
  if (t->extra) {
    std::fprintf(stderr, "%s: the row at %s of %s is disregarded, as it has more than %zu fields\n",
                 progname, where, of.c_str(), t->columns);
    return;
  }
  std::string text = t->bad_text;
  for (char &c : text)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127) c = '?';
  std::fprintf(
      stderr,
      "%s: the row at %s of %s is disregarded, as its field %zu (`%s') is not a number, a time or a gap\n",
      progname, where, of.c_str(), t->bad_field, text.c_str());
}
