// A zone's offsets, read from the C library with TZ set for the time it
// takes: sampled weekly over four centuries, each change found to the
// second by bisection. Changes that undo each other within a week are not
// seen; the tz database has none, such rules being made a season ahead.
#include "time_zone.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>

namespace {

constexpr std::int64_t window_start = -5364662400;  // 1800-01-01
constexpr std::int64_t window_end = 7258118400;     // 2200-01-01
constexpr std::int64_t sample = 7 * 86400;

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
  int offset_at(std::int64_t utc) const {
    std::time_t t = static_cast<std::time_t>(utc);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return 0;
    return static_cast<int>(tm.tm_gmtoff);
  }

 private:
  std::lock_guard<std::mutex> hold_;
  std::optional<std::string> previous_;
};

// A zone name is a relative path in the database that holds a zone file:
// the library would take any other string as UTC without a word.
bool known_zone(const char *name) {
  if (name[0] == '\0' || name[0] == '/' || std::strstr(name, "..") != nullptr ||
      std::strlen(name) > 255)
    return false;
  const char *dir = std::getenv("TZDIR");
  std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char magic[4] = {0, 0, 0, 0};
  std::size_t got = std::fread(magic, 1, 4, file);
  std::fclose(file);
  return got == 4 && std::memcmp(magic, "TZif", 4) == 0;
}

}  // namespace

bool time_zone::open(const char *name) {
  if (std::strcmp(name, "UTC") == 0 || std::strcmp(name, "Z") == 0) {
    *this = time_zone();
    name_ = name;
    return true;
  }
  if (!known_zone(name)) return false;
  time_zone z;
  z.name_ = name;
  zone_session session(z.name_);
  z.first_offset_ = session.offset_at(window_start);
  int current = z.first_offset_;
  for (std::int64_t lo = window_start; lo < window_end; lo += sample) {
    std::int64_t hi = std::min(lo + sample, window_end);
    int at_hi = session.offset_at(hi);
    // Every change between lo and hi: the first instant after `from`
    // whose offset differs from the one in force, until hi's is reached.
    std::int64_t from = lo;
    while (at_hi != current) {
      std::int64_t a = from, b = hi;  // offset(a) == current, offset(b) != current
      while (b - a > 1) {
        std::int64_t m = a + (b - a) / 2;
        if (session.offset_at(m) == current)
          a = m;
        else
          b = m;
      }
      current = session.offset_at(b);
      z.changes_.push_back({b, current});
      from = b;
    }
  }
  *this = std::move(z);
  return true;
}

int time_zone::offset_at(std::int64_t utc) const {
  auto after = std::upper_bound(changes_.begin(), changes_.end(), utc,
                                [](std::int64_t t, const change &c) { return t < c.at; });
  return after == changes_.begin() ? first_offset_ : (after - 1)->offset;
}

int time_zone::to_utc(std::int64_t wall, std::int64_t out[2]) const {
  // Offsets run from -12 to +14 hours (a day either side is ample): the
  // instant lies within that window, which holds at most two offsets.
  int candidates[2] = {offset_at(wall - 86400), offset_at(wall + 86400)};
  int n = 0;
  for (int i = 0; i < 2; i++) {
    if (i == 1 && candidates[1] == candidates[0]) break;
    std::int64_t u = wall - candidates[i];
    if (offset_at(u) == candidates[i]) out[n++] = u;
  }
  if (n == 2 && out[1] < out[0]) std::swap(out[0], out[1]);
  return n;
}

std::int64_t time_zone::utc_of_local(std::int64_t local) const {
  if (changes_.empty()) return local - first_offset_;
  std::int64_t out[2];
  if (to_utc(local, out) > 0) return out[0];
  return local - offset_at(local - 86400);
}

std::int64_t time_zone::first_at_or_after(std::int64_t wall) const {
  std::int64_t out[2];
  if (to_utc(wall, out) > 0) return out[0];
  // In a gap: wall times from T + before up to T + after do not exist, T
  // being the instant of the change, the last one at or before
  // wall - before.
  int before = offset_at(wall - 86400);
  auto next = std::upper_bound(changes_.begin(), changes_.end(), wall - before,
                               [](std::int64_t t, const change &c) { return t < c.at; });
  return next != changes_.begin() ? (next - 1)->at : wall - before;
}

void time_zone::offset_bounds(std::int64_t from, std::int64_t to, int *least, int *greatest) const {
  int o = offset_at(from);
  *least = *greatest = o;
  auto c = std::upper_bound(changes_.begin(), changes_.end(), from,
                            [](std::int64_t t, const change &ch) { return t < ch.at; });
  for (; c != changes_.end() && c->at <= to; ++c) {
    *least = std::min(*least, c->offset);
    *greatest = std::max(*greatest, c->offset);
  }
}
