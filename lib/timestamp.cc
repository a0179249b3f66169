// Reading and writing time stamps: ISO 8601 by hand (it is on the hot path
// of every table with a time column), other forms through strptime.
#include "timestamp.h"

#include "civil_time.h"
#include "time_zone.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Takes exactly `count` characters, all of them digits. p and *value change only on success, so a
// failed call leaves the caller at the same character.
bool digits(const char *&p, const char *last, int count, int *value) {
  if (last - p < count) return false;
  int v = 0;
  for (int k = 0; k < count; ++k) {
    if (p[k] < '0' || p[k] > '9') return false;
    v = v * 10 + (p[k] - '0');
  }
  p += count;
  *value = v;
  return true;
}

// Digits of a fraction, as a fraction; at least one.
bool fraction(const char *&p, const char *last, double *value) {
  const char *start = p;
  double f = 0, scale = 1;
  for (; p < last && *p >= '0' && *p <= '9'; ++p)
    if (scale > 1e-15) f = f * 10 + (*p - '0'), scale *= 10;
  if (p == start) return false;
  *value = f / scale;
  return true;
}

// "Z", or a sign and hours with optional minutes ("+01:00", "+0100", "+01").
bool offset(const char *&p, const char *last, int *seconds) {
  // The first character is read without a bounds test: parse_iso comes here only with p short of
  // last.
  if (*p == 'Z' || *p == 'z') {
    ++p;
    *seconds = 0;
    return true;
  }
  if (*p != '+' && *p != '-') return false;
  int sign = *p++ == '-' ? -1 : 1, h, m = 0;
  if (!digits(p, last, 2, &h) || h > 23) return false;
  // Minutes may be missing, but whatever follows the hours must be them, so "+01:" and "+015"
  // fail. "-0530" gives -(5 * 3600 + 30 * 60) = -19800.
  if (p < last) {
    if (*p == ':') ++p;
    if (!digits(p, last, 2, &m) || m > 59) return false;
  }
  *seconds = sign * (h * 3600 + m * 60);
  return true;
}

// The clock time of a zone (or UTC) on the UTC time line.
double place(std::int64_t local, double fraction, const time_reading &how) {
  std::int64_t utc = how.zone ? how.zone->utc_of_local(local) : local;
  return static_cast<double>(utc) + fraction;
}

bool parse_iso(const char *p, const char *last, const time_reading &how, double *seconds) {
  int year, month, day;
  // Each p == last stands before the *p++ it guards, and || stops at the first failure, so nothing
  // at or past last is read.
  if (!digits(p, last, 4, &year) || p == last || *p++ != '-' || !digits(p, last, 2, &month) ||
      p == last || *p++ != '-' || !digits(p, last, 2, &day))
    return false;
  // The month is tested first, so that days_in_month is asked only about months 1 to 12.
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return false;
  std::int64_t local = days_from_civil(year, month, day) * 86400;
  if (p == last) {
    *seconds = place(local, 0, how);
    return true;
  }
  if (*p != 'T' && *p != 't' && *p != ' ') return false;
  ++p;
  int hour, minute, second = 0;
  double frac = 0;
  if (!digits(p, last, 2, &hour) || p == last || *p++ != ':' || !digits(p, last, 2, &minute))
    return false;
  if (p < last && *p == ':') {
    ++p;
    if (!digits(p, last, 2, &second)) return false;
    if (p < last && (*p == '.' || *p == ',')) {
      ++p;
      if (!fraction(p, last, &frac)) return false;
    }
  }
  // 24:00 is the end of the day; a leap second 60 is the next minute's 0.
  if (minute > 59 || second > 60 || hour > 24 || (hour == 24 && (minute || second || frac)))
    return false;
  // Plain addition carries into the next day: 24:00 and 23:59:60 both add 86400, the following
  // midnight.
  local += hour * 3600 + minute * 60 + second;
  if (p == last) {
    *seconds = place(local, frac, how);
    return true;
  }
  int off;
  // An offset in the stamp takes the place of how.zone. East is positive, hence the subtraction
  // below: 12:30+01:00 is 11:30 UTC. Text after the offset makes the stamp invalid.
  if (!offset(p, last, &off) || p != last) return false;
  *seconds = static_cast<double>(local - off) + frac;
  return true;
}

bool parse_formatted(const char *first, const char *last, const time_reading &how,
                     double *seconds) {
  // strptime wants a terminated string; a stamp is short.
  char text[128];
  std::size_t n = std::size_t(last - first);
  if (n >= sizeof text) return false;
  std::memcpy(text, first, n);
  text[n] = '\0';
  std::tm tm{};
  // Fields that the format does not set keep these values, so "%H:%M" alone gives a time on
  // 1970-01-01. A zeroed tm would mean 1900 and day 0 of the month.
  tm.tm_year = 70;
  tm.tm_mday = 1;
  const char *p = text;
  double frac = 0;
  const std::vector<std::string> &parts = how.format->parts;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    // All parts fill the same tm, each starting where the fraction before it ended. With "%S.%f"
    // the parts are "%S." and "": "05.25" sets tm_sec to 5, then frac to 0.25, and the empty part
    // matches nothing.
    p = strptime(p, parts[k].c_str(), &tm);
    if (p == nullptr) return false;
    if (k + 1 < parts.size() && !fraction(p, text + n, &frac)) return false;
  }
  if (p != text + n) return false;
  std::int64_t local = days_from_civil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) * 86400 +
                       tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  if (how.format->has_offset) {
    *seconds = static_cast<double>(local - tm.tm_gmtoff) + frac;
    return true;
  }
  *seconds = place(local, frac, how);
  return true;
}

}  // namespace

bool compile_time_format(const char *format, time_format *out) {
  *out = time_format();
  std::string part;
  bool conversion = false;
  for (const char *p = format; *p; ++p) {
    // A lone % at the end of the format is kept as an ordinary character.
    if (*p != '%' || p[1] == '\0') {
      part += *p;
      continue;
    }
    conversion = true;
    if (p[1] == 'f') {
      out->parts.push_back(part);
      part.clear();
    } else {
      if (p[1] == 'z') out->has_offset = true;
      part += p[0];
      part += p[1];
    }
    // Steps over the conversion letter as well, so that "%%f" stays a literal percent sign and an
    // f, and is not cut as "%f".
    ++p;
  }
  // Added even when empty: parse_formatted expects a fraction after each part but the last, so
  // there is one part more than there are "%f".
  out->parts.push_back(part);
  return conversion;
}

bool parse_time(const char *first, const char *last, const time_reading &how, double *seconds) {
  if (how.format) return parse_formatted(first, last, how, seconds);
  return parse_iso(first, last, how, seconds);
}

std::size_t format_iso_time(char *buf, double seconds) {
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e14) {
    return std::size_t(std::snprintf(buf, iso_time_size, "%.17g", seconds));
  }
  // Microseconds, so that a fraction read from a stamp comes back as written.
  std::int64_t us = std::llround(seconds * 1e6);
  std::int64_t secs = us / 1000000, frac = us % 1000000;
  // Division truncates towards zero, so a time before 1970 leaves a negative remainder. For -0.25,
  // secs 0 and frac -250000 become -1 and 750000, written 23:59:59.75.
  if (frac < 0) frac += 1000000, secs -= 1;
  const civil_time c = civil_from_seconds(secs);
  int n = std::snprintf(buf, iso_time_size, "%04lld-%02d-%02dT%02d:%02d:%02d",
                        static_cast<long long>(c.year), c.month, c.day, c.hour, c.minute, c.second);
  if (frac) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06lld", static_cast<long long>(frac));
    // Trailing zeros are dropped: 250000 is written as .25. As frac is not zero, the loop meets
    // another digit before the start of the array.
    int len = 6;
    while (digits[len - 1] == '0') --len;
    buf[n++] = '.';
    std::memcpy(buf + n, digits, std::size_t(len));
    n += len;
  }
  buf[n++] = 'Z';
  return std::size_t(n);
}
