// Time stamps: ISO 8601 forms and offsets, strptime formats with fractions,
// zones of the tz database, and the ISO form written back.
#include "time_zone.h"
#include "timestamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The length comes from strlen, so the whole string must be a stamp. The format stays unset, which
// selects the ISO reading, and with a null zone a stamp without an offset counts as UTC.
bool iso(const char *text, double *v, time_zone *zone = nullptr) {
  time_reading how;
  how.zone = zone;
  return parse_time(text, text + std::strlen(text), how, v);
}

TEST(Timestamp, IsoForms) {
  // 2026-03-01T00:00:00Z is 1772323200.
  const struct {
    const char *text;
    // Seconds since 1970 in UTC. 12:30 adds 45000; an offset is subtracted, so +01:00 takes off
    // 3600 and -0530 adds 5 * 3600 + 30 * 60 = 19800. 24:00 is the next midnight, and the leap
    // second 23:59:60 gives the same count as the midnight after it.
    double seconds;
  } cases[] = {
      {"1970-01-01", 0},
      {"2026-03-01", 1772323200},
      {"2026-03-01T12:30", 1772323200 + 45000},
      {"2026-03-01t12:30:15", 1772323200 + 45015},
      {"2026-03-01 12:30:00", 1772323200 + 45000},
      {"2026-03-01T12:30:00.250Z", 1772323200 + 45000.25},
      {"2026-03-01T12:30:00,5z", 1772323200 + 45000.5},
      {"2026-03-01T12:30:00+01:00", 1772323200 + 45000 - 3600},
      {"2026-03-01T12:30:00-0530", 1772323200 + 45000 + 19800},
      {"2026-03-01T12:30+02", 1772323200 + 45000 - 7200},
      {"2026-03-01T24:00", 1772323200 + 86400},
      {"2016-12-31T23:59:60Z", 1483228800},
      {"2024-02-29", 1709164800},
      {"1969-12-31T23:59:59Z", -1},
      {"1900-03-01", -2203891200},
  };
  for (const auto &c : cases) {
    // No case expects this value, so a parse that returns true without storing a result fails the
    // comparison.
    double v = -12345;
    EXPECT_TRUE(iso(c.text, &v)) << c.text;
    EXPECT_EQ(v, c.seconds) << c.text;
  }
}

TEST(Timestamp, NotStamps) {
  // Each entry breaks one rule: a missing part, a field out of range, a day its month lacks, a
  // wrong separator, or characters left over at either end. 24:01 fails although 24:00 is
  // accepted.
  const char *bad[] = {"2026",
                       "2026-03",
                       "2026-13-01",
                       "2025-02-29",
                       "2026-04-31",
                       "2026-03-01T",
                       "2026-03-01T1:30",
                       "2026-03-01T12",
                       "2026-03-01T25:00",
                       "2026-03-01T12:60",
                       "2026-03-01T24:01",
                       "2026-03-01T12:30:00.",
                       "2026-03-01T12:30Zx",
                       "2026-03-01T12:30+24:00",
                       "2026-03-01  12:30",
                       "20260301",
                       "2026/03/01",
                       "x2026-03-01"};
  for (const char *text : bad) {
    double v;
    EXPECT_FALSE(iso(text, &v)) << text;
  }
}

TEST(Timestamp, Formats) {
  const struct {
    const char *format, *text;
    // When false, only the refusal is checked and seconds is ignored. Text left after the format
    // is used up, such as " junk", is a refusal, and so is a %f without digits.
    bool ok;
    double seconds;
  } cases[] = {
      {"%d/%m/%Y %H:%M", "01/03/2026 12:30", true, 1772323200 + 45000},
      {"%d/%m/%Y %H:%M:%S.%f", "01/03/2026 12:30:00.125", true, 1772323200 + 45000.125},
      {"%Y-%m-%dT%H:%M:%S%z", "2026-03-01T12:30:00+0100", true, 1772323200 + 41400},
      {"%H:%M", "12:30", true, 45000},
      {"%d/%m/%Y", "01/03/2026 junk", false, 0},
      {"%d/%m/%Y %H:%M:%S.%f", "01/03/2026 12:30:00.", false, 0},
  };
  for (const auto &c : cases) {
    time_format f;
    ASSERT_TRUE(compile_time_format(c.format, &f));
    time_reading how;
    // The reading holds a pointer to the compiled format, so f has to outlive the parse.
    how.format = &f;
    double v = 0;
    EXPECT_EQ(parse_time(c.text, c.text + std::strlen(c.text), how, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.seconds) << c.text;
    }
  }
  time_format f;
  // A format without a conversion is refused.
  EXPECT_FALSE(compile_time_format("plain", &f));
}

TEST(TimeZone, LocalTimesAndChanges) {
  const char *before = std::getenv("TZ");
  // Copied because the setenv below may invalidate the pointer getenv returned; afterwards the
  // pointer serves only to tell unset from empty.
  std::string saved = before ? before : "";
  // A process zone far from Paris would show up in the results if the look-ups relied on TZ.
  setenv("TZ", "America/New_York", 1);
  time_zone paris;
  ASSERT_TRUE(paris.open("Europe/Paris"));
  double v;
  // Winter: UTC+1; summer: UTC+2.
  ASSERT_TRUE(iso("2026-01-15T12:00", &v, &paris));
  // The first number is the wall clock counted as if it were UTC; the zone's offset is then taken
  // off.
  EXPECT_EQ(v, 1768478400 - 3600);
  ASSERT_TRUE(iso("2026-07-15T12:00", &v, &paris));
  EXPECT_EQ(v, 1784116800 - 7200);
  // An offset in the stamp wins over the zone.
  ASSERT_TRUE(iso("2026-07-15T12:00Z", &v, &paris));
  EXPECT_EQ(v, 1784116800);
  // 2026-03-29 02:30 does not exist in Paris: read with the winter offset.
  ASSERT_TRUE(iso("2026-03-29T02:30", &v, &paris));
  // This is 01:30 UTC, half an hour after the change, which Paris clocks show as 03:30.
  EXPECT_EQ(v, 1774751400 - 3600);
  // 2026-10-25 02:30 happens twice: the first, in summer time.
  ASSERT_TRUE(iso("2026-10-25T02:30", &v, &paris));
  // This is 00:30 UTC, before the change at 01:00 UTC; the second 02:30 would be 3600 later.
  EXPECT_EQ(v, 1792895400 - 7200);
  // The minutes on either side of the change.
  ASSERT_TRUE(iso("2026-03-29T01:59", &v, &paris));
  EXPECT_EQ(v, 1774749540 - 3600);
  ASSERT_TRUE(iso("2026-03-29T03:00", &v, &paris));
  // 03:00 is the instant of the change itself, only 60 seconds after the 01:59 above.
  EXPECT_EQ(v, 1774753200 - 7200);
  // The environment is as it was.
  EXPECT_STREQ(std::getenv("TZ"), "America/New_York");
  if (before)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");

  time_zone z;
  EXPECT_FALSE(z.open("Nowhere/City"));
  // Relative paths that climb upwards and absolute paths are refused just as unknown names are.
  EXPECT_FALSE(z.open("../etc/passwd"));
  EXPECT_FALSE(z.open("/etc/localtime"));
  EXPECT_TRUE(z.open("UTC"));
}

TEST(Timestamp, IsoWrittenBack) {
  const struct {
    // Negative times round down to the earlier second with a positive fraction: -0.5 is second 59
    // of the day before, plus .5.
    double seconds;
    const char *text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},         {1772323200 + 45000.25, "2026-03-01T12:30:00.25Z"},
      {-1, "1969-12-31T23:59:59Z"},        {-0.5, "1969-12-31T23:59:59.5Z"},
      {951782400, "2000-02-29T00:00:00Z"},
  };
  for (const auto &c : cases) {
    char buf[iso_time_size];
    std::size_t n = format_iso_time(buf, c.seconds);
    // The returned length bounds the text, so this check does not depend on a terminator in buf.
    EXPECT_EQ(std::string(buf, n), c.text);
    double back;
    ASSERT_TRUE(iso(std::string(buf, n).c_str(), &back));
    EXPECT_EQ(back, c.seconds);
  }
}

}  // namespace
