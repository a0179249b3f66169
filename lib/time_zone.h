// A named time zone of the C library's tz database (an IANA name such as
// "Europe/Paris"), used to place local clock times on the UTC time line.
//
// The C library answers offsets only for the zone named by the TZ
// variable. A time_zone therefore sets TZ to its name for the few calls that
// find an offset, under one process-wide lock, and puts the previous value
// (or its absence) back before the lock is released: nothing outside sees
// the change, provided no other thread reads the environment or the local
// time meanwhile (the programs of the suite do neither on other threads).
// Offsets are cached per local hour, so a long column of stamps costs a few
// look-ups for each hour that it covers.
#ifndef VEX_TIME_ZONE_H
#define VEX_TIME_ZONE_H

#include <cstdint>
#include <string>

class time_zone {
 public:
  // False when `name` is not a zone of the database (nor "UTC"); the zone is
  // then left as it was.
  bool open(const char *name);
  const std::string &name() const { return name_; }

  // The UTC instant (seconds since 1970) of the local clock time `local`
  // (the same count of the zone's wall clock). A time that the clocks
  // skipped (the hour lost when summer time begins) is read with the offset
  // in force before the change; a time that they showed twice (the hour
  // repeated when it ends) is the first of the two. One thread at a time
  // per object: the cache is not shared.
  std::int64_t utc_of_local(std::int64_t local);

 private:
  std::int64_t resolve(std::int64_t local) const;

  std::string name_;
  bool utc_ = true;
  static constexpr int cache_size = 64;
  struct hour_entry {
    std::int64_t hour = INT64_MIN;
    std::int64_t offset = 0;
  };
  hour_entry cache_[cache_size];
};

#endif
