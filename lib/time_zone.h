// A named time zone of the C library's tz database (an IANA name such as
// "Europe/Paris"), used to place local clock times on the UTC time line and
// back.
//
// The C library answers offsets only for the zone named by the TZ
// variable. open() therefore sets TZ to the zone's name under a
// process-wide lock, reads every change of offset between 1800 and 2200
// into a table, and puts the previous value (or its absence) back before
// the lock is released: nothing outside sees the change, provided no other
// thread reads the environment or the local time meanwhile (the programs
// of the suite do neither on other threads). Every look-up afterwards
// reads only the table, so an opened zone may be shared by any number of
// threads. Before 1800 and after 2200 the first and the last offsets hold.
#ifndef VEX_TIME_ZONE_H
#define VEX_TIME_ZONE_H

#include <cstdint>
#include <string>
#include <vector>

class time_zone {
 public:
  // UTC until a zone is opened.
  time_zone() = default;

  // False when `name` is not a zone of the database (nor "UTC" or "Z");
  // the zone is then left as it was.
  bool open(const char *name);
  // The name opened; empty for the default UTC.
  const std::string &name() const { return name_; }
  // Whether the zone's offset is zero throughout.
  bool is_utc() const { return changes_.empty() && first_offset_ == 0; }

  // The UTC instant (seconds since 1970) of the local clock time `local`
  // (the same count of the zone's wall clock). A time that the clocks
  // skipped (the hour lost when summer time begins) is read with the offset
  // in force before the change; a time that they showed twice (the hour
  // repeated when it ends) is the first of the two.
  std::int64_t utc_of_local(std::int64_t local) const;

  // Seconds east of UTC at an instant.
  int offset_at(std::int64_t utc) const;
  // The instants whose wall-clock time is `wall`: none in the gap when
  // clocks go forward, two in the hour repeated when they go back, in
  // increasing order. Returns how many were written to out.
  int to_utc(std::int64_t wall, std::int64_t out[2]) const;
  // The first instant whose wall-clock time is `wall` or, in a gap, the
  // instant the gap ends.
  std::int64_t first_at_or_after(std::int64_t wall) const;
  // The least and greatest offsets in force between two instants.
  void offset_bounds(std::int64_t from, std::int64_t to, int *least, int *greatest) const;

 private:
  struct change {
    std::int64_t at;  // first instant of the new offset
    int offset;
  };
  std::string name_;
  int first_offset_ = 0;
  std::vector<change> changes_;  // increasing instants
};

#endif
