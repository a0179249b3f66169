// time_axis.cc: choosing a calendar step, listing its instants in a zone,
// and writing concise labels for them.
#include "time_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdarg>
#include <cstdio>

#include "civil_time.h"

namespace {

// Units of a step; the order is also that of the fields of a date, from
// the most significant, which the labels compare.
enum Unit { YEAR, MONTH, WEEK, DAY, HOUR, MINUTE, SECOND, MICROSECOND };

struct Step {
  Unit unit;
  std::int64_t n;  // how many units
};

// Seconds in a step, for choosing one: months and years on average.
double approximate_seconds(Step s) {
  static const double unit_seconds[] = {31556952.0, 2629746.0, 604800.0, 86400.0,
                                        3600.0,     60.0,      1.0,      1e-6};
  return unit_seconds[s.unit] * static_cast<double>(s.n);
}

// The steps below a year, from the smallest; years follow in the series
// 1, 2, 5, 10, 20, 50, ...
const Step fixed_steps[] = {{MICROSECOND, 1},
                            {MICROSECOND, 2},
                            {MICROSECOND, 5},
                            {MICROSECOND, 10},
                            {MICROSECOND, 20},
                            {MICROSECOND, 50},
                            {MICROSECOND, 100},
                            {MICROSECOND, 200},
                            {MICROSECOND, 500},
                            {MICROSECOND, 1000},
                            {MICROSECOND, 2000},
                            {MICROSECOND, 5000},
                            {MICROSECOND, 10000},
                            {MICROSECOND, 20000},
                            {MICROSECOND, 50000},
                            {MICROSECOND, 100000},
                            {MICROSECOND, 200000},
                            {MICROSECOND, 500000},
                            {SECOND, 1},
                            {SECOND, 5},
                            {SECOND, 10},
                            {SECOND, 15},
                            {SECOND, 30},
                            {MINUTE, 1},
                            {MINUTE, 5},
                            {MINUTE, 10},
                            {MINUTE, 15},
                            {MINUTE, 30},
                            {HOUR, 1},
                            {HOUR, 3},
                            {HOUR, 6},
                            {HOUR, 12},
                            {DAY, 1},
                            {DAY, 2},
                            {WEEK, 1},
                            {MONTH, 1},
                            {MONTH, 3},
                            {MONTH, 6}};

// 1, 2 or 5 times a power of ten: its first digit.
std::int64_t leading_digit(std::int64_t n) {
  while (n >= 10) n /= 10;
  return n;
}

// Subtick steps for a tick step, in order of preference; the first that
// gives no more than MAX_SUBTICK_INTERVALS over the span is taken, as on a
// numeric axis.
constexpr double MAX_SUBTICK_INTERVALS = 30.0;

std::vector<Step> subtick_choices(Step s) {
  switch (s.unit) {
    case MICROSECOND:
    case YEAR: {
      std::int64_t lead = leading_digit(s.n);
      if (s.unit == YEAR && s.n == 1) return {{MONTH, 1}, {MONTH, 3}};
      if (s.unit == YEAR && s.n == 2) return {{MONTH, 3}, {MONTH, 6}, {YEAR, 1}};
      if (s.unit == YEAR && s.n == 5) return {{YEAR, 1}};
      if (s.unit == MICROSECOND && s.n == 1) return {};
      if (lead == 1) return {{s.unit, s.n / 10}, {s.unit, s.n / 5}, {s.unit, s.n / 2}};
      if (lead == 2) return {{s.unit, s.n / 2}};
      return {{s.unit, s.n / 5}};
    }
    case SECOND:
      switch (s.n) {
        case 1: return {{MICROSECOND, 100000}, {MICROSECOND, 200000}, {MICROSECOND, 500000}};
        case 5: return {{SECOND, 1}};
        case 10: return {{SECOND, 1}, {SECOND, 5}};
        case 15: return {{SECOND, 5}};
        default: return {{SECOND, 5}, {SECOND, 10}};
      }
    case MINUTE:
      switch (s.n) {
        case 1: return {{SECOND, 10}, {SECOND, 15}, {SECOND, 30}};
        case 5: return {{MINUTE, 1}};
        case 10: return {{MINUTE, 1}, {MINUTE, 5}};
        case 15: return {{MINUTE, 5}};
        default: return {{MINUTE, 5}, {MINUTE, 10}};
      }
    case HOUR:
      switch (s.n) {
        case 1: return {{MINUTE, 10}, {MINUTE, 15}, {MINUTE, 30}};
        case 3: return {{HOUR, 1}};
        case 6: return {{HOUR, 1}, {HOUR, 3}};
        default: return {{HOUR, 1}, {HOUR, 3}, {HOUR, 6}};
      }
    case DAY:
      if (s.n == 1) return {{HOUR, 1}, {HOUR, 3}, {HOUR, 6}, {HOUR, 12}};
      return {{HOUR, 6}, {HOUR, 12}, {DAY, 1}};
    case WEEK: return {{DAY, 1}};
    case MONTH:
      if (s.n == 1) return {{DAY, 1}};
      if (s.n == 3) return {{MONTH, 1}};
      return {{MONTH, 1}, {MONTH, 3}};
  }
  return {};
}

Step choose_step(double span, int max_intervals) {
  double room = std::max(1, max_intervals);
  for (Step s : fixed_steps)
    if (span / approximate_seconds(s) <= room) return s;
  static const int series[] = {1, 2, 5};
  for (std::int64_t power = 1;; power *= 10)
    for (int m : series) {
      Step s = {YEAR, m * power};
      if (span / approximate_seconds(s) <= room || power > INT64_MAX / 100) return s;
    }
}

// An instant to the microsecond.
struct Instant {
  std::int64_t sec;
  int usec;  // 0 to 999999
  double seconds() const { return static_cast<double>(sec) + usec * 1e-6; }
  bool operator<(const Instant &o) const { return sec < o.sec || (sec == o.sec && usec < o.usec); }
  bool operator==(const Instant &o) const { return sec == o.sec && usec == o.usec; }
};

// Wall-clock fields of an instant, with its microseconds.
struct Fields {
  civil_time c;
  int usec;
};

// Lists the instants of a step between two times (with a tolerance of a
// millionth of the span, as numeric ticks have), in the zone.
class StepInstants {
 public:
  StepInstants(const time_zone &zone, double t0, double t1) : zone_(zone) {
    double eps = 1e-6 * (t1 - t0);
    lo_ = t0 - eps;
    hi_ = t1 + eps;
    first_ = static_cast<std::int64_t>(floor(lo_));
    last_ = static_cast<std::int64_t>(ceil(hi_));
    zone_.offset_bounds(first_ - 1, last_ + 1, &least_, &greatest_);
  }

  std::vector<Instant> list(Step s) {
    out_.clear();
    switch (s.unit) {
      case MICROSECOND: microseconds(s.n); break;
      case SECOND: wall_multiples(s.n); break;
      case MINUTE: wall_multiples(60 * s.n); break;
      case HOUR: wall_multiples(3600 * s.n); break;
      case DAY:
      case WEEK: days(s); break;
      case MONTH: months(s.n); break;
      case YEAR: years(s.n); break;
    }
    std::sort(out_.begin(), out_.end());
    out_.erase(std::unique(out_.begin(), out_.end()), out_.end());
    return out_;
  }

 private:
  // Far more than an axis draws: a bound that keeps a bad request small.
  static constexpr size_t MAX_INSTANTS = 100000;

  void keep(Instant i) {
    double t = i.seconds();
    if (t >= lo_ && t <= hi_ && out_.size() < MAX_INSTANTS) out_.push_back(i);
  }

  // Steps under a second divide every offset (whole seconds), so they are
  // counted in UTC.
  void microseconds(std::int64_t n) {
    std::int64_t base = first_;
    std::int64_t m =
        static_cast<std::int64_t>(ceil((lo_ - static_cast<double>(base)) * 1e6 / n)) * n;
    for (size_t count = 0; count < MAX_INSTANTS; count++, m += n) {
      Instant i = {base + floor_div(m, 1000000),
                   static_cast<int>(m - floor_div(m, 1000000) * 1000000)};
      if (i.seconds() > hi_) break;
      keep(i);
    }
  }

  // Multiples of a step of wall-clock time within a day: in the hour
  // repeated when clocks go back both instants count, in the hour skipped
  // none does.
  void wall_multiples(std::int64_t step) {
    std::int64_t w = floor_div(first_ + least_, step) * step;
    std::int64_t end = last_ + greatest_;
    for (size_t count = 0; w <= end && count < MAX_INSTANTS; w += step, count++) {
      std::int64_t u[2];
      int n = zone_.to_utc(w, u);
      for (int i = 0; i < n; i++) keep({u[i], 0});
    }
  }

  // Local dates from the day before the first instant to the day after
  // the last; `take` picks the dates that are ticks.
  template <typename Take>
  void dates(Take take) {
    std::int64_t d0 = floor_div(first_ + least_, 86400) - 1;
    std::int64_t d1 = floor_div(last_ + greatest_, 86400) + 1;
    for (std::int64_t d = d0; d <= d1 && out_.size() < MAX_INSTANTS; d++)
      if (take(d)) keep({zone_.first_at_or_after(d * 86400), 0});
  }

  void days(Step s) {
    if (s.unit == WEEK) {
      dates([](std::int64_t d) { return weekday_from_days(d) == 0; });
    } else if (s.n == 1) {
      dates([](std::int64_t) { return true; });
    } else {
      // Every second day from the first of each month: 1, 3, ... 29.
      dates([](std::int64_t d) {
        std::int64_t y;
        int m, day;
        civil_from_days(d, &y, &m, &day);
        return day % 2 == 1 && day <= 29;
      });
    }
  }

  void wall_date(std::int64_t days, std::int64_t *y, int *m) {
    int day;
    civil_from_days(days, y, m, &day);
  }

  void months(std::int64_t n) {
    std::int64_t y, y1;
    int m, m1;
    wall_date(floor_div(first_ + least_, 86400), &y, &m);
    wall_date(floor_div(last_ + greatest_, 86400), &y1, &m1);
    std::int64_t index = y * 12 + (m - 1), end = y1 * 12 + (m1 - 1) + 1;
    index = floor_div(index, n) * n;
    for (; index <= end && out_.size() < MAX_INSTANTS; index += n) {
      std::int64_t year = floor_div(index, 12);
      int month = static_cast<int>(index - year * 12) + 1;
      keep({zone_.first_at_or_after(days_from_civil(year, month, 1) * 86400), 0});
    }
  }

  void years(std::int64_t n) {
    std::int64_t y, y1;
    int m;
    wall_date(floor_div(first_ + least_, 86400), &y, &m);
    wall_date(floor_div(last_ + greatest_, 86400), &y1, &m);
    for (std::int64_t year = floor_div(y, n) * n; year <= y1 + 1 && out_.size() < MAX_INSTANTS;
         year += n)
      keep({zone_.first_at_or_after(days_from_civil(year, 1, 1) * 86400), 0});
  }

  const time_zone &zone_;
  double lo_, hi_;
  std::int64_t first_, last_;
  int least_, greatest_;
  std::vector<Instant> out_;
};

// The levels of a label, from the most significant field.
enum Level { L_YEAR, L_MONTH, L_DAY, L_HOUR, L_MINUTE, L_SECOND, L_FRACTION };

Level level_of(Unit u) {
  switch (u) {
    case YEAR: return L_YEAR;
    case MONTH: return L_MONTH;
    case WEEK:
    case DAY: return L_DAY;
    case HOUR: return L_HOUR;
    case MINUTE: return L_MINUTE;
    case SECOND: return L_SECOND;
    default: return L_FRACTION;
  }
}

int field(const Fields &f, int level) {
  switch (level) {
    case L_MONTH: return f.c.month;
    case L_DAY: return f.c.day;
    case L_HOUR: return f.c.hour;
    case L_MINUTE: return f.c.minute;
    case L_SECOND: return f.c.second;
    default: return f.usec;
  }
}

// The most significant level at which two times differ, or L_FRACTION + 1.
int changed_level(const Fields &a, const Fields &b) {
  if (a.c.year != b.c.year) return L_YEAR;
  for (int l = L_MONTH; l <= L_FRACTION; l++)
    if (field(a, l) != field(b, l)) return l;
  return L_FRACTION + 1;
}

// Whether a time is the start of a unit at `level` (midnight for a day).
bool starts(const Fields &f, int level) {
  for (int l = level + 1; l <= L_FRACTION; l++) {
    int first = (l == L_MONTH || l == L_DAY) ? 1 : 0;
    if (field(f, l) != first) return false;
  }
  return true;
}

const char *const month_names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *fmt, ...) {
  char buf[96];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

std::string year_text(std::int64_t y) { return format("%lld", static_cast<long long>(y)); }

// The date as ISO 8601 writes it, down to a level.
std::string iso_text(const Fields &f, int level) {
  long long y = static_cast<long long>(f.c.year);
  std::string text = y >= 0 && y <= 9999 ? format("%04lld", y) : format("%lld", y);
  if (level >= L_MONTH) text += format("-%02d", f.c.month);
  if (level >= L_DAY) text += format("-%02d", f.c.day);
  if (level >= L_MINUTE) text += format(" %02d:%02d", f.c.hour, f.c.minute);
  if (level >= L_SECOND) text += format(":%02d", f.c.second);
  return text;
}

// The label of a tick that starts a unit of a higher level.
std::string start_label(const Fields &f, int level) {
  switch (level) {
    case L_YEAR: return year_text(f.c.year);
    case L_MONTH: return month_names[f.c.month - 1];
    case L_DAY: return format("%s %d", month_names[f.c.month - 1], f.c.day);
    case L_HOUR:
    case L_MINUTE: return format("%02d:%02d", f.c.hour, f.c.minute);
    default: return format(":%02d", f.c.second);
  }
}

std::int64_t pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Decimals of a step of n microseconds.
int decimals(std::int64_t n) {
  int d = 6;
  while (d > 0 && n % 10 == 0) {
    n /= 10;
    d--;
  }
  return d;
}

// The label of any other tick: its own field.
std::string own_label(const Fields &f, Step s) {
  switch (s.unit) {
    case YEAR: return year_text(f.c.year);
    case MONTH: return month_names[f.c.month - 1];
    case WEEK: return format("%s %d", month_names[f.c.month - 1], f.c.day);
    case DAY: return format("%d", f.c.day);
    case HOUR:
    case MINUTE: return format("%02d:%02d", f.c.hour, f.c.minute);
    case SECOND: return format(":%02d", f.c.second);
    case MICROSECOND: {
      return format(".%0*d", decimals(s.n), f.usec / static_cast<int>(pow10(6 - decimals(s.n))));
    }
  }
  return "";
}

// What the labels of a step leave out, taken from the first tick.
std::string common_text(const Fields &f, Step s) {
  switch (s.unit) {
    case YEAR: return "";
    case MONTH:
    case WEEK: return iso_text(f, L_YEAR);
    case DAY: return iso_text(f, L_MONTH);
    case HOUR:
    case MINUTE: return iso_text(f, L_DAY);
    case SECOND: return iso_text(f, L_MINUTE);
    case MICROSECOND: return iso_text(f, L_SECOND);
  }
  return "";
}

std::string step_name(Step s) {
  static const char *const names[] = {"year", "month", "week", "day", "h", "min", "s", "us"};
  if (s.unit == MICROSECOND && s.n % 1000 == 0)
    return format("%lld ms", static_cast<long long>(s.n / 1000));
  std::string text = format("%lld %s", static_cast<long long>(s.n), names[s.unit]);
  if (s.n != 1 && s.unit <= DAY) text += "s";
  return text;
}

Fields fields_of(const time_zone &zone, Instant i) {
  return {civil_from_seconds(i.sec + zone.offset_at(i.sec)), i.usec};
}

}  // namespace

TimeAxisLayout lay_out_time_axis(const TimeAxisRequest &r) {
  static const time_zone utc;
  const time_zone &zone = r.zone != nullptr ? *r.zone : utc;
  TimeAxisLayout layout;
  double t0 = std::max(std::min(r.t0, r.t1), -TIME_AXIS_LIMIT);
  double t1 = std::min(std::max(r.t0, r.t1), TIME_AXIS_LIMIT);
  if (!(t1 > t0)) return layout;
  double span = t1 - t0;
  Step step = choose_step(span, r.max_intervals);
  layout.step = step_name(step);
  StepInstants instants(zone, t0, t1);

  std::vector<Instant> ticks = instants.list(step);
  int unit_level = level_of(step.unit);
  Fields previous{};
  for (size_t k = 0; k < ticks.size(); k++) {
    Fields f = fields_of(zone, ticks[k]);
    // A tick that starts a larger unit says so, with that unit: the most
    // significant that changed since the last tick, or for the first tick
    // the most significant that it starts.
    int level = unit_level;
    if (k == 0) {
      for (int l = L_YEAR; l < unit_level; l++)
        if (starts(f, l)) {
          level = l;
          break;
        }
    } else {
      int changed = changed_level(previous, f);
      if (changed < unit_level && starts(f, changed)) level = changed;
    }
    // Weeks do not start months: a Monday that is the first says "Mar 1".
    if (step.unit == WEEK && level == L_MONTH) level = unit_level;
    // Among times of day, a new month shows as its first day.
    if (unit_level > L_DAY && level == L_MONTH) level = L_DAY;
    std::string label = level < unit_level ? start_label(f, level) : own_label(f, step);
    layout.ticks.push_back({ticks[k].seconds(), label});
    previous = f;
  }
  Instant first = ticks.empty() ? Instant{static_cast<std::int64_t>(floor(t0)), 0} : ticks[0];
  layout.common = common_text(fields_of(zone, first), step);
  if (!zone.is_utc()) layout.common += (layout.common.empty() ? "" : " ") + zone.name();

  for (Step sub : subtick_choices(step)) {
    if (span / approximate_seconds(sub) > MAX_SUBTICK_INTERVALS) continue;
    for (Instant i : instants.list(sub)) layout.subticks.push_back(i.seconds());
    break;
  }
  return layout;
}

void round_out_time_span(const TimeAxisRequest &r, double *t0, double *t1) {
  static const time_zone utc;
  const time_zone &zone = r.zone != nullptr ? *r.zone : utc;
  double lo = std::max(std::min(r.t0, r.t1), -TIME_AXIS_LIMIT);
  double hi = std::min(std::max(r.t0, r.t1), TIME_AXIS_LIMIT);
  *t0 = lo;
  *t1 = hi;
  if (!(hi > lo)) return;
  Step step = choose_step(hi - lo, r.max_intervals);
  // Two steps either side hold the enclosing ticks (months and years are
  // counted at their longest).
  double reach = 2.0 * approximate_seconds(step) * 1.1;
  StepInstants instants(zone, std::max(lo - reach, -TIME_AXIS_LIMIT),
                        std::min(hi + reach, TIME_AXIS_LIMIT));
  double eps = 1e-6 * (hi - lo);
  for (Instant i : instants.list(step)) {
    double t = i.seconds();
    if (t <= lo + eps) *t0 = t;
    if (t >= hi - eps) {
      *t1 = t;
      break;
    }
  }
}
