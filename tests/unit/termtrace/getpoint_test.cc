/*
 * Feeds short byte strings to getpoint and checks the point, return value and status that come
 * back. An address has a high and a low five-bit part for each axis, joined as (high * 32 + low) *
 * 4. Parts left out are taken from tek_run, which successive decode calls share, so each test
 * clears it first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tek.h"

const char *progname = "termtrace";

namespace {

struct Decoded {
  int ok, x, y, margin, status;
};

Decoded decode(const std::string &bytes) {
  std::FILE *in = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "rb");
  Decoded d{0, -1, -1, 0, TEK_RUNNING};
  d.ok = getpoint(&d.x, &d.y, in, &d.status, &d.margin);
  std::fclose(in);
  return d;
}

// Address bytes: tag 1 high y/x, tag 3 extra and low y, tag 2 low x.
char hi(int v) { return static_cast<char>(0x20 | v); }
char lo_y(int v) { return static_cast<char>(0x60 | v); }
char lo_x(int v) { return static_cast<char>(0x40 | v); }

TEST(Getpoint, FullAddressWithoutTheExtraByte) {
  tek_run = TekRun{};
  Decoded d = decode({hi(3), lo_y(5), hi(7), lo_x(9)});
  EXPECT_EQ(d.ok, 1);
  EXPECT_EQ(d.x, (7 * 32 + 9) * 4);
  EXPECT_EQ(d.y, (3 * 32 + 5) * 4);
}

TEST(Getpoint, TheExtraByteSetsTheTwoLowBits) {
  tek_run = TekRun{};
  // Of two tag 3 bytes in a row the first is the extra one. 01110 splits into 0 for the margin, 11
  // for y and 10 for x, which adds 3 and 2.
  Decoded d = decode({hi(3), lo_y(0b01110), lo_y(5), hi(7), lo_x(9)});
  EXPECT_EQ(d.x, (7 * 32 + 9) * 4 + 2);
  EXPECT_EQ(d.y, (3 * 32 + 5) * 4 + 3);
  EXPECT_EQ(d.margin, 0);
}

TEST(Getpoint, OmittedPartsComeFromThePreviousAddress) {
  tek_run = TekRun{};
  decode({hi(3), lo_y(5), hi(7), lo_x(9)});
  Decoded d = decode({lo_x(1)});
  EXPECT_EQ(d.x, (7 * 32 + 1) * 4);
  EXPECT_EQ(d.y, (3 * 32 + 5) * 4);
  // The extra byte is never kept.
  decode({hi(3), lo_y(3), lo_y(5), hi(7), lo_x(9)});
  d = decode({lo_y(6), lo_x(2)});
  EXPECT_EQ(d.x, (7 * 32 + 2) * 4);
  EXPECT_EQ(d.y, (3 * 32 + 6) * 4);
}

TEST(Getpoint, EndOfInputInsideAnAddressGivesNoPoint) {
  tek_run = TekRun{};
  Decoded d = decode({hi(3), lo_y(5)});
  EXPECT_EQ(d.ok, 0);
  EXPECT_EQ(d.status, TEK_FINISHED);
}

TEST(Getpoint, ErrorsSetTheStatus) {
  // Two high bytes with no low y between, a third high byte, and a third tag 3 byte.
  const std::string bad[] = {
      {hi(1), hi(2)},
      {hi(1), lo_y(1), hi(2), hi(3)},
      {hi(1), lo_y(1), lo_y(1), lo_y(1)},
  };
  for (const std::string &bytes : bad) {
    tek_run = TekRun{};
    testing::internal::CaptureStderr();
    Decoded d = decode(bytes);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(d.ok, 0);
    EXPECT_EQ(d.status, TEK_ERROR);
  }
}

}  // namespace
