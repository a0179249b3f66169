// Time stamps as seconds since 1970-01-01 00:00 UTC, as doubles.
//
// The default form is ISO 8601 as RFC 3339 writes it: a date
// (2026-03-01), optionally followed by 'T' (or 't', or one blank) and a
// time of day (12:30, 12:30:00, 12:30:00.250), optionally followed by an
// offset ('Z', '+01:00', '-0500', '+01'). A stamp without an offset is a
// clock time of the given zone, or UTC when there is none. Other forms are
// read through a strptime format in which "%f" stands for the digits of a
// fraction of a second.
#ifndef VEX_TIMESTAMP_H
#define VEX_TIMESTAMP_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class time_zone;

// A --time-format argument, compiled once.
struct time_format {
  std::vector<std::string> parts;  // strptime formats around each "%f"
  bool has_offset = false;         // a %z conversion: the stamp gives its offset
};

// False when the format has no conversion at all (it could match no stamp
// but itself).
bool compile_time_format(const char *format, time_format *out);

// How stamps are read: the format (null: ISO 8601) and the zone of stamps
// without an offset (null: UTC).
struct time_reading {
  const time_format *format = nullptr;
  const time_zone *zone = nullptr;
};

// The whole of [first, last) as a stamp. False when it is not one.
bool parse_time(const char *first, const char *last, const time_reading &how, double *seconds);

// Whether [first, last) begins as an ISO date does (four digits and '-'):
// a quick test before a full parse.
inline bool looks_like_iso_date(const char *first, const char *last) {
  if (last - first < 10) return false;
  for (int k = 0; k < 4; ++k)
    if (first[k] < '0' || first[k] > '9') return false;
  return first[4] == '-';
}

// `seconds` as an ISO 8601 stamp in UTC ("2026-03-01T12:30:00Z", with a
// fraction of at most six digits when there is one). `buf` holds at least
// iso_time_size bytes; returns the count written (no terminator).
constexpr std::size_t iso_time_size = 48;
std::size_t format_iso_time(char *buf, double seconds);

#endif
