// Local times of a tz database zone through the C library, with TZ set for
// each look-up under a lock and restored at once.
#include "time_zone.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>

#include <sys/stat.h>

namespace {

std::mutex tz_lock;

// While it lives, TZ names the zone; the previous value is put back after.
class zone_session {
 public:
  explicit zone_session(const std::string &name) : hold_(tz_lock) {
    if (const char *old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", name.c_str(), 1);
    tzset();
  }
  ~zone_session() {
    if (previous_)
      setenv("TZ", previous_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  zone_session(const zone_session &) = delete;
  zone_session &operator=(const zone_session &) = delete;

  // The zone's offset from UTC, in seconds, at the instant `utc`.
  std::int64_t offset_at(std::int64_t utc) const {
    std::time_t t = static_cast<std::time_t>(utc);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return 0;
    return tm.tm_gmtoff;
  }

 private:
  std::lock_guard<std::mutex> hold_;
  std::optional<std::string> previous_;
};

// A zone name is a relative path in the database that holds a zone file:
// the library would take any other string as UTC without a word.
bool known_zone(const char *name) {
  if (name[0] == '\0' || name[0] == '/' || std::strstr(name, "..") != nullptr) return false;
  const char *dir = std::getenv("TZDIR");
  std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

bool time_zone::open(const char *name) {
  bool utc = std::strcmp(name, "UTC") == 0 || std::strcmp(name, "Z") == 0;
  if (!utc && !known_zone(name)) return false;
  name_ = name;
  utc_ = utc;
  for (hour_entry &e : cache_) e = hour_entry();
  return true;
}

std::int64_t time_zone::resolve(std::int64_t local) const {
  zone_session zone(name_);
  // The offsets a day before and a day after: any change near `local` lies
  // between them. An offset fits when the instant it gives shows it.
  std::int64_t before = zone.offset_at(local - 86400), after = zone.offset_at(local + 86400);
  bool before_fits = zone.offset_at(local - before) == before;
  bool after_fits = zone.offset_at(local - after) == after;
  if (before_fits && after_fits) return local - (before > after ? before : after);
  if (after_fits && !before_fits) return local - after;
  return local - before;
}

std::int64_t time_zone::utc_of_local(std::int64_t local) {
  if (utc_) return local;
  const std::int64_t hour = floor_div(local, 3600);
  hour_entry &e = cache_[static_cast<std::size_t>(hour) % cache_size];
  if (e.hour == hour) return local - e.offset;
  // An hour whose start and end share one offset has it throughout; an
  // hour with a change in it is resolved time by time.
  std::int64_t start = hour * 3600;
  std::int64_t first = start - resolve(start), last = start + 3599 - resolve(start + 3599);
  if (first != last) return resolve(local);
  e.hour = hour;
  e.offset = first;
  return local - first;
}
