// chunk_reader.cc: one chunk of a file read as lib/stream reads it (the
// same number conversion, white space, comments, directives, separators
// and ends of records), and made into points as graph's reader makes them.
#include "chunk_reader.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <climits>

#include "reader.h"
#include "stream.h"
#include "stream_scan.h"

namespace {

// The number at s, converted as the stream reader converts it: the common
// short decimal exactly, else std::from_chars when white space follows,
// else as "%lf" does. A number is looked at no further than the stream
// reader's largest buffer. Returns the bytes taken; 0: no number.
std::size_t number_at(const char *s, const char *end, double *v) {
  const char *limit = std::size_t(end - s) > stream_max_buffer ? s + stream_max_buffer : end;
  if (const char *stop = scan_short_decimal(s, limit, v))
    if (stop == limit || is_space(*stop)) return std::size_t(stop - s);
  const char *digit = s < limit && *s == '-' ? s + 1 : s;
  if (digit < limit && ((*digit >= '0' && *digit <= '9') || *digit == '.')) {
    auto res = std::from_chars(s, limit, *v);
    if (res.ec == std::errc() && res.ptr < limit && is_space(*res.ptr))
      return std::size_t(res.ptr - s);
  }
  return scan_number(s, limit, true, v);
}

enum Event { GOT, DATASET_END, DIRECTIVE, CHUNK_END, STOP, TRUNCATED };

class ChunkScanner {
 public:
  ChunkScanner(const ChunkSettings &settings, const ChunkJob &job, ChunkResult *result)
      : settings_(settings), job_(job), out_(*result), data_(job.data), end_(job.data + job.size) {
    errorbar_ = settings.format == FORMAT_ERRORBAR;
    plain_ = !errorbar_ && settings.rules.log_axis == 0;
    out_.states.push_back(AttrState{});
  }

  void read() {
    if (settings_.format == FORMAT_TEXT || settings_.format == FORMAT_ERRORBAR)
      read_text();
    else
      read_binary();
    out_.pen_up_at_end = need_break_;
    out_.any_gap = any_break_;
    out_.dataset_open_at_end = dataset_open_;
  }

 private:
  // ---- text

  // The first value of a record: white space and line ends before it
  // (the second line end ends the dataset, and stays unread to count
  // again), comments and directives.
  Event text_first(const char *&p, int line_ends, double *v) {
    for (;;) {
      for (; p < end_; ++p) {
        if (*p == '\n') {
          if (++line_ends == 2) return DATASET_END;
        } else if (!is_space(*p)) {
          break;
        }
      }
      if (p == end_) return CHUNK_END;
      if (*p != '#') break;
      const char *eol = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end_ - p)));
      if (eol == nullptr) eol = end_;
      char line[1025];
      std::size_t keep = std::min<std::size_t>(std::size_t(eol - p), 1024);
      std::memcpy(line, p, keep);
      line[keep] = '\0';
      p = eol;
      int m, s;
      if (std::sscanf(line, "# m = %d, S = %d", &m, &s) == 2) {
        directive_[0] = m, directive_[1] = s;
        return DIRECTIVE;
      }
      line_ends = 0;
    }
    std::size_t k = number_at(p, end_, v);
    if (k == 0) return STOP;
    record_start_ = p;
    p += k;
    return GOT;
  }

  // A later value of a record: line ends are white space.
  Event text_next(const char *&p, double *v) {
    while (p < end_ && is_space(*p)) ++p;
    if (p == end_) return job_.last ? TRUNCATED : CHUNK_END;
    std::size_t k = number_at(p, end_, v);
    if (k == 0) return TRUNCATED;
    p += k;
    return GOT;
  }

  void read_text() {
    const int n = errorbar_ || settings_.read_value ? 3 : 2;
    const char *p = data_;
    int line_ends = job_.line_ends;
    for (;;) {
      double values[3];
      Event e = text_first(p, line_ends, &values[0]);
      line_ends = 0;
      if (e == GOT) {
        for (int i = 1; i < n && e == GOT; i++) e = text_next(p, &values[i]);
        if (e == CHUNK_END) {
          // The record goes on in the next chunk, which must begin at
          // its first number.
          out_.resume = job_.offset + (record_start_ - data_);
          return;
        }
        if (e == TRUNCATED) return stop_with(truncated_message(settings_.format));
        add_values(values);
        continue;
      }
      switch (e) {
        case DATASET_END: dataset_end(false); break;
        case DIRECTIVE: dataset_end(true); break;
        case CHUNK_END:
          out_.resume = job_.offset + static_cast<long long>(job_.size);
          if (job_.last) out_.stopped = true;
          return;
        default:
          return stop_with(stopping_word_message(settings_.input_name, p, std::size_t(end_ - p)));
      }
    }
  }

  // ---- binary

  std::size_t value_size() const { return settings_.format == FORMAT_DOUBLE ? 8 : 4; }

  bool binary_value(const char *at, double *v) const {
    switch (settings_.format) {
      case FORMAT_FLOAT: {
        float f;
        std::memcpy(&f, at, 4);
        *v = f;
        return f == FLT_MAX;
      }
      case FORMAT_DOUBLE: std::memcpy(v, at, 8); return *v == DBL_MAX;
      default: {
        std::int32_t i;
        std::memcpy(&i, at, 4);
        *v = i;
        return i == INT32_MAX;
      }
    }
  }

  void read_binary() {
    const std::size_t size = value_size();
    const char *p = data_;
    for (;;) {
      const std::size_t have = std::size_t(end_ - p);
      if (have == 0) {
        out_.resume = job_.offset + static_cast<long long>(job_.size);
        if (job_.last) out_.stopped = true;
        return;
      }
      if (have < size) return stop_with(truncated_message(settings_.format));
      double values[2];
      if (binary_value(p, &values[0])) {
        p += size;
        dataset_end(false);
        continue;
      }
      if (have < 2 * size) {
        if (job_.last) return stop_with(truncated_message(settings_.format));
        out_.resume = job_.offset + (p - data_);
        return;
      }
      binary_value(p + size, &values[1]);
      p += 2 * size;
      if (std::isnan(values[0]) || std::isnan(values[1])) return stop_with(binary_nan_message());
      add_values(values);
    }
  }

  // ---- points and events, as graph's reader makes them

  void add_values(const double *values) {
    // The common case: a plain point that goes on the line of the one
    // before, with the attributes it has.
    if (plain_ && !need_break_ && out_.points.size() > 0) {
      const double x = settings_.rules.transpose_axes ? values[1] : values[0];
      const double y = settings_.rules.transpose_axes ? values[0] : values[1];
      const double value = settings_.read_value ? values[2] : 0.0;
      if (std::isfinite(x) && std::isfinite(y) && std::isfinite(value) &&
          out_.points.continue_run(x, y, value))
        return;
    }
    Point point;
    stamp_point(settings_.attrs, errorbar_, &point);
    values_to_point(values, errorbar_, settings_.read_value, &point);
    double read_x, read_y;
    const PointVerdict verdict = finish_point(settings_.rules, &point, &read_x, &read_y);
    if (verdict != POINT_KEPT) {
      if (kept_[verdict] < repeat_limit)
        kept_[verdict]++, out_.messages.push_back({out_.points.size(), verdict,
                                                   dropped_point_message(verdict, read_x, read_y)});
      else
        out_.unsaid[verdict]++;
      need_break_ = true;
      any_break_ = true;
      return;
    }
    if (out_.points.size() == 0) {
      out_.first_pen_carried = !any_break_;
      out_.first_dataset_carried = !out_.any_dataset_end;
    }
    if (!dataset_open_) {
      out_.datasets.push_back({out_.points.size(), state_});
      dataset_open_ = true;
    }
    point.linemode = state_;
    point.symbol = 0;
    point.pendown = !need_break_;
    need_break_ = false;
    out_.points.append(point);
  }

  void dataset_end(bool directive) {
    AttrState next = out_.states[std::size_t(state_)];
    if (directive)
      next = AttrState{true, directive_[0], directive_[1], 0};
    else
      next.bumps++;
    out_.states.push_back(next);
    state_ = static_cast<int>(out_.states.size()) - 1;
    need_break_ = true;
    any_break_ = true;
    dataset_open_ = false;
    out_.any_dataset_end = true;
  }

  void stop_with(std::string message) {
    if (!message.empty()) out_.messages.push_back({out_.points.size(), 0, std::move(message)});
    out_.stopped = true;
  }

  const ChunkSettings &settings_;
  const ChunkJob &job_;
  ChunkResult &out_;
  const char *data_, *end_;
  bool errorbar_ = false;
  bool plain_ = false;  // points without error bars, on linear axes
  int directive_[2] = {0, 0};
  int state_ = 0;
  bool need_break_ = false, any_break_ = false, dataset_open_ = true;
  long long kept_[3] = {0, 0, 0};
  const char *record_start_ = nullptr;  // text: the last record's first number
};

}  // namespace

void read_chunk(const ChunkSettings &settings, const ChunkJob &job, ChunkResult *result) {
  // Text has mostly a record a line; binary records have their size.
  std::size_t expected = 0;
  if (settings.format == FORMAT_TEXT || settings.format == FORMAT_ERRORBAR) {
    for (const char *p = job.data, *end = job.data + job.size;
         (p = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)))) != nullptr;
         p++)
      expected++;
    expected++;
  } else
    expected = job.size / (settings.format == FORMAT_DOUBLE ? 16 : 8) + 1;
  if (settings.keep_values) result->points.keep_values();
  result->points.expect(static_cast<int>(std::min<std::size_t>(expected, INT_MAX)));
  ChunkScanner(settings, job, result).read();
  result->points.shrink_to_fit();
}

void resolve_state(const AttrState &state, bool auto_bump, int *linemode, int *symbol) {
  if (state.set) *linemode = state.linemode, *symbol = state.symbol;
  if (!auto_bump || state.bumps == 0) return;
  // As reset_reader bumps: away from zero, stopping at the ends of int.
  long long m = *linemode;
  m = m > 0 ? std::min<long long>(m + state.bumps, INT_MAX)
            : std::max<long long>(m - state.bumps, INT_MIN);
  *linemode = static_cast<int>(m);
}
