// Reading and writing time stamps: ISO 8601 by hand (it is on the hot path
// of every table with a time column), other forms through strptime.
#include "timestamp.h"
#include "time_zone.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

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

bool leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap_year(y) ? 29 : days[m - 1];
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
  if (*p == 'Z' || *p == 'z') {
    ++p;
    *seconds = 0;
    return true;
  }
  if (*p != '+' && *p != '-') return false;
  int sign = *p++ == '-' ? -1 : 1, h, m = 0;
  if (!digits(p, last, 2, &h) || h > 23) return false;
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
  if (!digits(p, last, 4, &year) || p == last || *p++ != '-' || !digits(p, last, 2, &month) ||
      p == last || *p++ != '-' || !digits(p, last, 2, &day))
    return false;
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return false;
  std::int64_t local = days_from_civil(year, unsigned(month), unsigned(day)) * 86400;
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
  local += hour * 3600 + minute * 60 + second;
  if (p == last) {
    *seconds = place(local, frac, how);
    return true;
  }
  int off;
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
  tm.tm_year = 70;
  tm.tm_mday = 1;
  const char *p = text;
  double frac = 0;
  const std::vector<std::string> &parts = how.format->parts;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    p = strptime(p, parts[k].c_str(), &tm);
    if (p == nullptr) return false;
    if (k + 1 < parts.size() && !fraction(p, text + n, &frac)) return false;
  }
  if (p != text + n) return false;
  std::int64_t local =
      days_from_civil(tm.tm_year + 1900, unsigned(tm.tm_mon + 1), unsigned(tm.tm_mday)) * 86400 +
      tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  if (how.format->has_offset) {
    *seconds = static_cast<double>(local - tm.tm_gmtoff) + frac;
    return true;
  }
  *seconds = place(local, frac, how);
  return true;
}

}  // namespace

std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Years counted from March, so that the leap day ends the year; eras of
  // 400 years repeat exactly.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool compile_time_format(const char *format, time_format *out) {
  *out = time_format();
  std::string part;
  bool conversion = false;
  for (const char *p = format; *p; ++p) {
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
    ++p;
  }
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
  if (frac < 0) frac += 1000000, secs -= 1;
  std::int64_t days = secs / 86400, rest = secs % 86400;
  if (rest < 0) rest += 86400, days -= 1;
  // The civil date of a day count, the inverse of days_from_civil.
  std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  int n = std::snprintf(buf, iso_time_size, "%04lld-%02u-%02uT%02d:%02d:%02d",
                        static_cast<long long>(y), m, d, int(rest / 3600), int(rest / 60 % 60),
                        int(rest % 60));
  if (frac) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06lld", static_cast<long long>(frac));
    int len = 6;
    while (digits[len - 1] == '0') --len;
    buf[n++] = '.';
    std::memcpy(buf + n, digits, std::size_t(len));
    n += len;
  }
  buf[n++] = 'Z';
  return std::size_t(n);
}
