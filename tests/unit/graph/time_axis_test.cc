// Time axes: the calendar step chosen for a span, the tick instants in UTC
// and in zones across daylight-saving changes, the concise labels and the
// common part.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "civil_time.h"
#include "time_axis.h"
#include "time_zone.h"
#include "timestamp.h"

namespace {

// An instant as ISO 8601 writes it in UTC, with its fraction if any.
std::string iso(double t) {
  // Floor, not truncation, keeps the fraction non-negative before 1970: -0.25 becomes second -1
  // plus 750000 microseconds.
  std::int64_t s = static_cast<std::int64_t>(floor(t));
  int us = static_cast<int>(llround((t - static_cast<double>(s)) * 1e6));
  // A fraction that rounds up to a full million microseconds, such as 0.9999996, carries into the
  // next second; six digits could not hold it.
  if (us == 1000000) {
    s++;
    us = 0;
  }
  civil_time c = civil_from_seconds(s);
  char b[64];
  int n = snprintf(b, sizeof b, "%04lld-%02d-%02dT%02d:%02d:%02d", static_cast<long long>(c.year),
                   c.month, c.day, c.hour, c.minute, c.second);
  // Trailing zeros go, so 200 microseconds turns from .000200 into .0002. The loop relies on us
  // being nonzero: some other digit then stops it before the point.
  if (us != 0) {
    n += snprintf(b + n, sizeof b - n, ".%06d", us);
    while (b[n - 1] == '0') b[--n] = '\0';
  }
  return b;
}

// The zones are opened once, on the first call, and live until the program ends, so requests may
// hold pointers to them. A name other than the two opened gives utc, which is used without being
// opened. If either zone fails to open, loaded stays false and each later call records a failure
// too.
const time_zone &zone_named(const std::string &name) {
  static time_zone utc, berlin, new_york;
  static bool loaded = berlin.open("Europe/Berlin") && new_york.open("America/New_York");
  EXPECT_TRUE(loaded);
  if (name == "Europe/Berlin") return berlin;
  if (name == "America/New_York") return new_york;
  return utc;
}

double stamp(const char *text) {
  double t = 0;
  EXPECT_TRUE(parse_time(text, text + std::strlen(text), time_reading(), &t)) << text;
  return t;
}

// A span, a zone and a room, with the whole layout expected for them. Labels are in the zone's
// local time and instants in UTC, so the two together pin down what happens at a clock change.
struct TickCase {
  const char *from, *to, *zone;
  // Room is counted in intervals, so there may be one tick more: a year of months with room for 12
  // has 13 ticks.
  int max_intervals;
  const char *step;
  const char *labels;    // separated by '|'
  const char *instants;  // UTC, separated by ' '
  // Describes the first tick, not the start of the span: from 15 November 2025 the first quarterly
  // tick is 1 January, so this reads 2026.
  const char *common;
  // Subticks that coincide with ticks count as well: ticks every 200 us over 1 ms have subticks
  // every 100 us, 11 in all. Steps of one week and one month have none.
  size_t subticks;
};

// Ticks fall on round local times, not at equal distances from the start. Weeks begin on Monday,
// so March 2026 starts at the 2nd. Two-day ticks in Berlin are local midnights, hence 49 hours lie
// between 24 October 22:00 and 26 October 23:00 UTC. Hourly ticks stay an hour apart in real time,
// so across a change the labels skip or repeat an hour. A tick that opens a larger unit is
// labelled with that unit, such as Mar 2 at midnight.
const TickCase tick_cases[] = {
    // UTC, from a millisecond to 2,000 years.
    {"2026-03-01T18:00:00Z", "2026-03-01T18:00:00.001Z", "", 6, "200 us",
     "18:00|.0002|.0004|.0006|.0008|.0010",
     "2026-03-01T18:00:00 2026-03-01T18:00:00.0002 2026-03-01T18:00:00.0004 "
     "2026-03-01T18:00:00.0006 2026-03-01T18:00:00.0008 2026-03-01T18:00:00.001",
     "2026-03-01 18:00:00", 11},
    {"2026-03-01T18:00:00.000001Z", "2026-03-01T18:00:00.000009Z", "", 8, "2 us",
     ".000002|.000004|.000006|.000008",
     "2026-03-01T18:00:00.000002 2026-03-01T18:00:00.000004 2026-03-01T18:00:00.000006 "
     "2026-03-01T18:00:00.000008",
     "2026-03-01 18:00:00", 9},
    {"2026-03-01T23:59:59.5Z", "2026-03-02T00:00:00.5Z", "", 6, "200 ms", ".6|.8|Mar 2|.2|.4",
     "2026-03-01T23:59:59.6 2026-03-01T23:59:59.8 2026-03-02T00:00:00 2026-03-02T00:00:00.2 "
     "2026-03-02T00:00:00.4",
     "2026-03-01 23:59:59", 11},
    {"2026-03-01T18:00:10Z", "2026-03-01T18:01:40Z", "", 6, "15 s", ":15|:30|:45|18:01|:15|:30",
     "2026-03-01T18:00:15 2026-03-01T18:00:30 2026-03-01T18:00:45 2026-03-01T18:01:00 "
     "2026-03-01T18:01:15 2026-03-01T18:01:30",
     "2026-03-01 18:00", 19},
    {"2026-03-01T18:05Z", "2026-03-01T19:05Z", "", 6, "10 min",
     "18:10|18:20|18:30|18:40|18:50|19:00",
     "2026-03-01T18:10:00 2026-03-01T18:20:00 2026-03-01T18:30:00 2026-03-01T18:40:00 "
     "2026-03-01T18:50:00 2026-03-01T19:00:00",
     "2026-03-01", 13},
    {"2026-03-01T18:00Z", "2026-03-02T12:00Z", "", 6, "3 h",
     "18:00|21:00|Mar 2|03:00|06:00|09:00|12:00",
     "2026-03-01T18:00:00 2026-03-01T21:00:00 2026-03-02T00:00:00 2026-03-02T03:00:00 "
     "2026-03-02T06:00:00 2026-03-02T09:00:00 2026-03-02T12:00:00",
     "2026-03-01", 19},
    {"2026-02-25T00:00Z", "2026-03-07T00:00Z", "", 6, "2 days", "25|27|Mar|3|5|7",
     "2026-02-25T00:00:00 2026-02-27T00:00:00 2026-03-01T00:00:00 2026-03-03T00:00:00 "
     "2026-03-05T00:00:00 2026-03-07T00:00:00",
     "2026-02", 21},
    {"2026-03-01T00:00Z", "2026-04-10T00:00Z", "", 6, "1 week",
     "Mar 2|Mar 9|Mar 16|Mar 23|Mar 30|Apr 6",
     "2026-03-02T00:00:00 2026-03-09T00:00:00 2026-03-16T00:00:00 2026-03-23T00:00:00 "
     "2026-03-30T00:00:00 2026-04-06T00:00:00",
     "2026", 0},
    {"2026-01-01T00:00Z", "2027-01-01T00:00Z", "", 12, "1 month",
     "2026|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|2027",
     "2026-01-01T00:00:00 2026-02-01T00:00:00 2026-03-01T00:00:00 2026-04-01T00:00:00 "
     "2026-05-01T00:00:00 2026-06-01T00:00:00 2026-07-01T00:00:00 2026-08-01T00:00:00 "
     "2026-09-01T00:00:00 2026-10-01T00:00:00 2026-11-01T00:00:00 2026-12-01T00:00:00 "
     "2027-01-01T00:00:00",
     "2026", 0},
    {"2025-11-15T00:00Z", "2026-11-15T00:00Z", "", 5, "3 months", "2026|Apr|Jul|Oct",
     "2026-01-01T00:00:00 2026-04-01T00:00:00 2026-07-01T00:00:00 2026-10-01T00:00:00", "2026", 12},
    {"1900-01-01T00:00Z", "2200-01-01T00:00Z", "", 6, "100 years", "1900|2000|2100|2200",
     "1900-01-01T00:00:00 2000-01-01T00:00:00 2100-01-01T00:00:00 2200-01-01T00:00:00", "", 16},
    {"0001-01-01T00:00Z", "2001-01-01T00:00Z", "", 5, "500 years", "500|1000|1500|2000",
     "0500-01-01T00:00:00 1000-01-01T00:00:00 1500-01-01T00:00:00 2000-01-01T00:00:00", "", 20},
    // Berlin: clocks go forward at 01:00 UTC on 29 March 2026 (02:00 is
    // skipped) and back at 01:00 UTC on 25 October (02:00 comes twice).
    {"2026-03-28T21:00Z", "2026-03-29T06:00Z", "Europe/Berlin", 10, "1 h",
     "22:00|23:00|Mar 29|01:00|03:00|04:00|05:00|06:00|07:00|08:00",
     "2026-03-28T21:00:00 2026-03-28T22:00:00 2026-03-28T23:00:00 2026-03-29T00:00:00 "
     "2026-03-29T01:00:00 2026-03-29T02:00:00 2026-03-29T03:00:00 2026-03-29T04:00:00 "
     "2026-03-29T05:00:00 2026-03-29T06:00:00",
     "2026-03-28 Europe/Berlin", 19},
    {"2026-10-24T22:00Z", "2026-10-25T04:00Z", "Europe/Berlin", 6, "1 h",
     "Oct 25|01:00|02:00|02:00|03:00|04:00|05:00",
     "2026-10-24T22:00:00 2026-10-24T23:00:00 2026-10-25T00:00:00 2026-10-25T01:00:00 "
     "2026-10-25T02:00:00 2026-10-25T03:00:00 2026-10-25T04:00:00",
     "2026-10-25 Europe/Berlin", 25},
    {"2026-10-20T00:00Z", "2026-10-30T00:00Z", "Europe/Berlin", 6, "2 days", "21|23|25|27|29",
     "2026-10-20T22:00:00 2026-10-22T22:00:00 2026-10-24T22:00:00 2026-10-26T23:00:00 "
     "2026-10-28T23:00:00",
     "2026-10 Europe/Berlin", 20},
    // New York: forward at 07:00 UTC on 8 March 2026, back at 06:00 UTC on
    // 1 November.
    {"2026-03-08T03:00Z", "2026-03-08T10:00Z", "America/New_York", 8, "1 h",
     "22:00|23:00|Mar 8|01:00|03:00|04:00|05:00|06:00",
     "2026-03-08T03:00:00 2026-03-08T04:00:00 2026-03-08T05:00:00 2026-03-08T06:00:00 "
     "2026-03-08T07:00:00 2026-03-08T08:00:00 2026-03-08T09:00:00 2026-03-08T10:00:00",
     "2026-03-07 America/New_York", 29},
    {"2026-11-01T03:00Z", "2026-11-01T09:00Z", "America/New_York", 6, "1 h",
     "23:00|Nov 1|01:00|01:00|02:00|03:00|04:00",
     "2026-11-01T03:00:00 2026-11-01T04:00:00 2026-11-01T05:00:00 2026-11-01T06:00:00 "
     "2026-11-01T07:00:00 2026-11-01T08:00:00 2026-11-01T09:00:00",
     "2026-10-31 America/New_York", 25},
    {"2026-10-31T18:00Z", "2026-11-02T06:00Z", "America/New_York", 6, "6 h",
     "18:00|Nov 1|06:00|12:00|18:00|Nov 2",
     "2026-10-31T22:00:00 2026-11-01T04:00:00 2026-11-01T11:00:00 2026-11-01T17:00:00 "
     "2026-11-01T23:00:00 2026-11-02T05:00:00",
     "2026-10-31 America/New_York", 12},
    {"2026-03-27T00:00Z", "2026-04-02T00:00Z", "America/New_York", 6, "1 day", "27|28|29|30|31|Apr",
     "2026-03-27T04:00:00 2026-03-28T04:00:00 2026-03-29T04:00:00 2026-03-30T04:00:00 "
     "2026-03-31T04:00:00 2026-04-01T04:00:00",
     "2026-03 America/New_York", 24},
};

TEST(TimeAxis, TicksLabelsAndCommonPart) {
  for (const TickCase &c : tick_cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to + " " + c.zone);
    TimeAxisRequest request = {stamp(c.from), stamp(c.to), &zone_named(c.zone), c.max_intervals};
    TimeAxisLayout layout = lay_out_time_axis(request);
    // Joined into single strings, so that a missing or extra tick shows with its neighbours in one
    // failure message and no index can run past the end.
    std::string labels, instants;
    for (const TimeTick &t : layout.ticks) {
      if (!labels.empty()) labels += '|';
      labels += t.label;
      if (!instants.empty()) instants += ' ';
      instants += iso(t.at);
    }
    EXPECT_EQ(layout.step, c.step);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(instants, c.instants);
    EXPECT_EQ(layout.common, c.common);
    EXPECT_EQ(layout.subticks.size(), c.subticks);
  }
}

// Every step from microseconds to centuries keeps within the room given,
// and its subticks include every tick (they fall on a unit that divides it).
TEST(TimeAxis, StepsFitTheRoomAndSubticksNest) {
  double t0 = stamp("2026-03-01T18:00:00Z");
  // Spans grow from a microsecond to about 9,500 years. Near t0 neighbouring doubles are about
  // 0.24 microseconds apart, so the smallest spans also check that ticks do not collapse onto one
  // value.
  for (double span = 1e-6; span < 3e11; span *= 1.7) {
    for (int room : {3, 6, 10}) {
      TimeAxisLayout layout = lay_out_time_axis({t0, t0 + span, nullptr, room});
      SCOPED_TRACE(std::to_string(span) + " s, room " + std::to_string(room) + ": " + layout.step);
      // A room of 3 intervals means up to 4 ticks; the bound allows one more.
      EXPECT_LE(layout.ticks.size(), static_cast<size_t>(room) + 2);
      EXPECT_GE(layout.ticks.size(), 1u);
      for (size_t i = 1; i < layout.ticks.size(); i++)
        EXPECT_LT(layout.ticks[i - 1].at, layout.ticks[i].at);
      // Some steps, such as one week, come without subticks and have nothing to nest.
      if (layout.subticks.empty()) continue;
      for (const TimeTick &t : layout.ticks) {
        bool found = false;
        // The slack allows for rounding between a tick and its subtick, and grows with the span
        // because the times themselves do.
        for (double s : layout.subticks) found = found || fabs(s - t.at) <= 1e-6 * span;
        EXPECT_TRUE(found) << t.label;
      }
    }
  }
}

TEST(TimeAxis, FarYearsAndBadRequests) {
  // Years before the common era and far ahead count on the same calendar.
  TimeAxisLayout far = lay_out_time_axis({-1e13, 1e13, nullptr, 4});
  // This has to stop the test, because front() on an empty vector is undefined.
  ASSERT_FALSE(far.ticks.empty());
  // Counting 1e13 seconds back from 1970 lands near the year -314900, so the first multiple of
  // 200000 inside the span is -200000.
  EXPECT_EQ(far.step, "200000 years");
  EXPECT_EQ(far.ticks.front().label, "-200000");
  // An empty span, and times beyond the limit, give no ticks or stay bounded.
  EXPECT_TRUE(lay_out_time_axis({5.0, 5.0, nullptr, 6}).ticks.empty());
  EXPECT_TRUE(lay_out_time_axis({NAN, 5.0, nullptr, 6}).ticks.empty());
  // Room plus two again, here for ends far beyond what a 64-bit count of seconds can hold.
  EXPECT_LE(lay_out_time_axis({-1e300, 1e300, nullptr, 6}).ticks.size(), 8u);
  EXPECT_LE(lay_out_time_axis({0, 1, nullptr, 0}).ticks.size(), 3u);
}

// A zone once read is shared by threads that lay out axes at once.
TEST(TimeAxis, ZoneSharedByThreads) {
  // Opened here, before any thread starts, so the threads share a zone that is already read.
  const time_zone &berlin = zone_named("Europe/Berlin");
  TimeAxisRequest request = {stamp("2026-10-24T22:00Z"), stamp("2026-10-25T04:00Z"), &berlin, 6};
  TimeAxisLayout one = lay_out_time_axis(request);
  std::vector<std::thread> threads;
  // One counter per thread: each thread writes only its own element, so no lock is needed, and the
  // counts are read after the joins.
  std::vector<int> same(4, 0);
  // The lambda copies i because the loop changes it while earlier threads may still run; the
  // request and the first layout are shared by reference and only read.
  for (int i = 0; i < 4; i++)
    threads.emplace_back([&, i] {
      for (int k = 0; k < 50; k++) {
        TimeAxisLayout l = lay_out_time_axis(request);
        same[i] += l.ticks.size() == one.ticks.size() && l.common == one.common;
      }
    });
  for (std::thread &t : threads) t.join();
  for (int s : same) EXPECT_EQ(s, 50);
}

}  // namespace
