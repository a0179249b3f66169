// The proleptic Gregorian calendar on whole seconds, for any year a 64-bit
// count of days reaches; no time zone, no C library state.
#ifndef VEX_CIVIL_TIME_H
#define VEX_CIVIL_TIME_H

#include <cstdint>

struct civil_time {
  std::int64_t year;
  int month;  // 1 to 12
  int day;    // 1 to 31
  int hour, minute, second;
};

// Days since 1970-01-01 of a date, and back.
std::int64_t days_from_civil(std::int64_t year, int month, int day);
void civil_from_days(std::int64_t days, std::int64_t *year, int *month, int *day);

// Seconds since 1970-01-01 00:00 of a wall-clock time, and back.
std::int64_t seconds_from_civil(const civil_time &c);
civil_time civil_from_seconds(std::int64_t seconds);

// 0 for Monday to 6 for Sunday.
int weekday_from_days(std::int64_t days);
int days_in_month(std::int64_t year, int month);

// Floor division, as calendars need for times before 1970.
inline std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

#endif
