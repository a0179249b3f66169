// Conversions between a count of days and a Gregorian date, by the 400-year
// era (146097 days), so that they are exact for every year.
#include "civil_time.h"

std::int64_t days_from_civil(std::int64_t year, int month, int day) {
  // Years counted from March, so that the leap day ends the year.
  std::int64_t y = month <= 2 ? year - 1 : year;
  std::int64_t era = floor_div(y, 400);
  std::int64_t yoe = y - era * 400;                          // 0 to 399
  std::int64_t mp = month > 2 ? month - 3 : month + 9;       // March = 0
  std::int64_t doy = (153 * mp + 2) / 5 + day - 1;           // 0 to 365
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // 0 to 146096
  return era * 146097 + doe - 719468;
}

void civil_from_days(std::int64_t days, std::int64_t *year, int *month, int *day) {
  std::int64_t z = days + 719468;
  std::int64_t era = floor_div(z, 146097);
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = yoe + era * 400 + (*month <= 2 ? 1 : 0);
}

std::int64_t seconds_from_civil(const civil_time &c) {
  return days_from_civil(c.year, c.month, c.day) * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
}

civil_time civil_from_seconds(std::int64_t seconds) {
  civil_time c;
  std::int64_t days = floor_div(seconds, 86400);
  std::int64_t rest = seconds - days * 86400;
  civil_from_days(days, &c.year, &c.month, &c.day);
  c.hour = static_cast<int>(rest / 3600);
  c.minute = static_cast<int>(rest / 60 % 60);
  c.second = static_cast<int>(rest % 60);
  return c;
}

int weekday_from_days(std::int64_t days) {
  // 1970-01-01 was a Thursday (3 counted from Monday).
  return static_cast<int>(days + 3 - floor_div(days + 3, 7) * 7);
}

int days_in_month(std::int64_t year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return days[month - 1];
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return leap ? 29 : 28;
}
