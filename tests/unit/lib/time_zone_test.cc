// The calendar, and a zone's table of offset changes: its look-ups across
// daylight-saving changes and in the zone's early local mean time, and a
// zone shared by threads.
#include "civil_time.h"
#include "time_zone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(CivilTime, DaysRoundTripAndWeekdays) {
  for (std::int64_t d = -1000000; d <= 1000000; d += 37) {
    std::int64_t y;
    int m, day;
    civil_from_days(d, &y, &m, &day);
    ASSERT_EQ(days_from_civil(y, m, day), d);
    ASSERT_TRUE(day >= 1 && day <= days_in_month(y, m));
  }
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
  EXPECT_EQ(weekday_from_days(days_from_civil(2026, 3, 2)), 0);  // a Monday
  EXPECT_EQ(weekday_from_days(days_from_civil(1969, 12, 28)), 6);
  EXPECT_EQ(days_in_month(1900, 2), 28);
  EXPECT_EQ(days_in_month(2000, 2), 29);
  civil_time c = civil_from_seconds(-1);
  EXPECT_EQ(c.year, 1969);
  EXPECT_EQ(c.second, 59);
}

// Instants of 2026 (UTC) around Berlin's changes.
constexpr std::int64_t jan15 = 1768435200, jul15 = 1784073600;
constexpr std::int64_t spring = 1774746000;  // 2026-03-29T01:00Z
constexpr std::int64_t autumn = 1792890000;  // 2026-10-25T01:00Z

TEST(TimeZone, TableOfChanges) {
  time_zone berlin;
  ASSERT_TRUE(berlin.open("Europe/Berlin"));
  EXPECT_FALSE(berlin.is_utc());
  EXPECT_EQ(berlin.offset_at(jan15), 3600);
  EXPECT_EQ(berlin.offset_at(jul15), 7200);
  EXPECT_EQ(berlin.offset_at(spring - 1), 3600);
  EXPECT_EQ(berlin.offset_at(spring), 7200);
  EXPECT_EQ(berlin.offset_at(autumn - 1), 7200);
  EXPECT_EQ(berlin.offset_at(autumn), 3600);
  // Local mean time before the zones of 1893.
  EXPECT_EQ(berlin.offset_at(days_from_civil(1850, 1, 1) * 86400), 3208);
  std::int64_t out[2];
  // 02:30 on the autumn day happens twice, an hour apart; in spring never.
  std::int64_t repeated = autumn + 3600 + 1800;  // the wall clock at 02:30, as a count
  ASSERT_EQ(berlin.to_utc(repeated, out), 2);
  EXPECT_EQ(out[1] - out[0], 3600);
  EXPECT_EQ(berlin.utc_of_local(repeated), out[0]);
  std::int64_t skipped = spring + 3600 + 1800;
  EXPECT_EQ(berlin.to_utc(skipped, out), 0);
  EXPECT_EQ(berlin.first_at_or_after(skipped), spring);
  EXPECT_EQ(berlin.utc_of_local(skipped), skipped - 3600);
  int least, greatest;
  berlin.offset_bounds(jan15, jul15, &least, &greatest);
  EXPECT_EQ(least, 3600);
  EXPECT_EQ(greatest, 7200);
  EXPECT_TRUE(time_zone().is_utc());
  time_zone utc;
  ASSERT_TRUE(utc.open("UTC"));
  EXPECT_EQ(utc.utc_of_local(jan15), jan15);
}

// Look-ups read only the table: threads share one zone.
TEST(TimeZone, SharedByThreads) {
  time_zone berlin;
  ASSERT_TRUE(berlin.open("Europe/Berlin"));
  std::vector<std::thread> threads;
  std::vector<int> right(4, 0);
  for (int i = 0; i < 4; i++)
    threads.emplace_back([&, i] {
      for (std::int64_t t = jan15; t < jul15; t += 3607)
        right[i] += berlin.utc_of_local(t + berlin.offset_at(t)) == t;
    });
  for (std::thread &t : threads) t.join();
  const int expected = static_cast<int>((jul15 - jan15 + 3606) / 3607);
  for (int r : right) EXPECT_EQ(r, expected);
}

}  // namespace
