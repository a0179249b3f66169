// The page buffer of the drivers: chunks, the temporary file a held page
// spills into, and streaming. Each case is checked against a plain string
// that is given the same edits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "drivers/outbuf.h"
#include "drivers/ps_out.h"

namespace {

std::string contents(std::FILE *fp) {
  std::string s;
  std::fflush(fp);
  std::rewind(fp);
  for (int c; (c = std::fgetc(fp)) != EOF;) s.push_back(static_cast<char>(c));
  return s;
}

// A step of a script: append `n` bytes (a pattern that shows misplaced
// bytes), or, with n < 0, cut back to -n - 1 bytes.
struct Script {
  const char *what;
  std::size_t spool_limit;
  std::vector<long> steps;
};

const Script scripts[] = {
    {"small appends, all in memory", 0, {1, 2, 300, 5000, 70000}},
    {"cut inside the current chunk", 0, {100, -51, 7}},
    {"cut back across chunks", 0, {200, 300, 900, 70000, -151, 40}},
    {"cut to nothing and fill again", 0, {5000, -1, 6000}},
    {"spilled, then more in memory", 1000, {600, 600, 600, 3000, 100000}},
    {"cut inside the spilled part", 1000, {3000, 3000, 100000, -2001, 50}},
    {"cut into the part still in memory", 1000, {3000, 3000, 100000, -105001, 9}},
    {"cut to nothing after spilling", 1000, {300000, -1, 10}},
    {"spilled twice around a cut", 1000, {5000, -101, 400000, -300001, 2000}},
};

TEST(ByteChunks, EditsOfHeldAndSpilledPagesMatchAPlainString) {
  for (const Script &sc : scripts) {
    vx::ByteChunks b;
    if (sc.spool_limit) b.spool_after(sc.spool_limit);
    std::string model;
    unsigned seed = 1;
    for (long step : sc.steps) {
      if (step >= 0) {
        std::string add;
        for (long i = 0; i < step; i++) add.push_back(static_cast<char>('a' + (seed++ * 7) % 26));
        // Single bytes, runs, and runs written in place into reserved
        // room (of which only a part is kept), as the drivers write them.
        for (std::size_t i = 0; i < add.size(); i++) {
          if (i % 3 == 0)
            b.ch(add[i]);
          else if (i % 5 == 2) {
            std::size_t n = std::min<std::size_t>(add.size() - i, 1 + i % 61);
            char *w = b.reserve(64);
            std::memcpy(w, add.data() + i, n);
            b.commit(w + n);
            i += n - 1;
          } else {
            std::size_t n = std::min<std::size_t>(add.size() - i, 1 + i % 97);
            b.append(add.data() + i, n);
            i += n - 1;
          }
        }
        model += add;
      } else {
        std::size_t at = static_cast<std::size_t>(-step - 1);
        EXPECT_TRUE(b.truncate(at)) << sc.what;
        model.resize(at);
      }
      ASSERT_EQ(b.size(), model.size()) << sc.what;
    }
    std::FILE *fp = std::tmpfile();
    ASSERT_TRUE(b.write_to(fp)) << sc.what;
    EXPECT_TRUE(contents(fp) == model) << sc.what;
    EXPECT_TRUE(b.empty()) << sc.what;
    // The buffer is used again for a second page after being written.
    b.put("second page");
    std::FILE *again = std::tmpfile();
    ASSERT_TRUE(b.write_to(again));
    EXPECT_EQ(contents(again), "second page") << sc.what;
    std::fclose(fp);
    std::fclose(again);
  }
}

TEST(ByteChunks, AStreamedBufferWritesAsItFillsAndKeepsWhatHasLeft) {
  std::FILE *fp = std::tmpfile();
  vx::ByteChunks b;
  b.put("head ");
  b.stream_to(fp);
  EXPECT_EQ(contents(fp), "head ");  // what was held goes out first
  std::string big(300000, 'x');
  b.append(big.data(), big.size());
  std::size_t out_now = contents(fp).size();
  EXPECT_GT(out_now, 200000u);  // written in chunks, not held to the end
  EXPECT_EQ(b.sent(), out_now);
  EXPECT_FALSE(b.truncate(0));            // bytes that have left cannot be withdrawn
  EXPECT_TRUE(b.truncate(b.size() - 1));  // those still held can
  b.put("!");
  b.send();
  EXPECT_EQ(contents(fp), "head " + big.substr(0, big.size() - 1) + "!");
  EXPECT_FALSE(b.failed());
  std::fclose(fp);
}

TEST(ByteChunks, ASpooledPageGoesOutWholeWhenItStartsStreaming) {
  vx::ByteChunks b;
  b.spool_after(1000);
  std::string model;
  for (int i = 0; i < 5000; i++) model += std::to_string(i) + ' ';
  b.put(model);
  std::FILE *fp = std::tmpfile();
  b.stream_to(fp);
  b.put("end");
  b.send();
  EXPECT_TRUE(contents(fp) == model + "end");
  std::fclose(fp);
}

// The spooled part goes from file to file where the kernel can move it;
// a stream without a descriptor, or one that appends, gets it all the
// same, and so does what is written to the stream before and after.
TEST(ByteChunks, ASpilledPageReachesEveryKindOfStreamWhole) {
  std::string page;
  for (int i = 0; i < 60000; i++) page += std::to_string(i) + ' ';
  auto spilled = [&page](vx::ByteChunks &b) {
    b.spool_after(1000);
    b.put(page);
  };
  {
    std::FILE *fp = std::tmpfile();
    std::fputs("header ", fp);
    vx::ByteChunks b;
    spilled(b);
    ASSERT_TRUE(b.write_to(fp));
    std::fputs(" trailer", fp);
    EXPECT_TRUE(contents(fp) == "header " + page + " trailer");
    std::fclose(fp);
  }
  {
    char *mem = nullptr;
    std::size_t len = 0;
    std::FILE *fp = open_memstream(&mem, &len);
    ASSERT_NE(fp, nullptr);
    vx::ByteChunks b;
    spilled(b);
    ASSERT_TRUE(b.write_to(fp));
    std::fclose(fp);
    EXPECT_TRUE(std::string(mem, len) == page);
    std::free(mem);
  }
  {
    char name[] = "/tmp/vexappendXXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    std::FILE *fp = std::fopen(name, "a+");
    unlink(name);
    ASSERT_NE(fp, nullptr);
    std::fputs("before ", fp);
    vx::ByteChunks b;
    spilled(b);
    ASSERT_TRUE(b.write_to(fp));
    EXPECT_TRUE(contents(fp) == "before " + page);
    std::fclose(fp);
  }
}

TEST(ByteChunks, AFailingOrMissingStreamIsReported) {
  std::FILE *full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  vx::ByteChunks b;
  b.stream_to(full);
  std::string big(200000, 'y');
  b.append(big.data(), big.size());
  b.send();
  EXPECT_TRUE(b.failed());
  std::fclose(full);

  vx::ByteChunks none;
  none.stream_to(nullptr);
  none.put("dropped");
  none.send();
  EXPECT_TRUE(none.failed());
}

}  // namespace

namespace {

// What OutBuf::num must write: the general fixed conversion, trailing
// zeros and a bare point dropped, and no "-0".
std::string general(double v, int decimals) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  if (decimals > 0) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

TEST(OutBuf, NumbersAreWrittenAsTheGeneralConversionWritesThem) {
  std::vector<double> values = {
      0,      -0.0,  0.005, -0.005,  0.015,         1.005,      2.675,
      -2.675, 0.125, 612,   -0.0049, 999999999.994, 123456.785, 1e-300,
      -1e-9,  1e9,   4.5,   -4.5,    0.05,          100.5,      0.30000000000000004};
  unsigned seed = 12345;
  for (int i = 0; i < 200000; i++) {
    seed = seed * 1103515245u + 12345u;
    double unit = (seed >> 8) / double(1u << 24);
    // Values on and near the rounding boundaries of every decimal count,
    // and values of every size.
    double v = (seed & 1 ? 1 : -1) * (i % 3 == 0 ? std::round(unit * 1e6) / 1e5 + 5e-6
                                                 : unit * std::pow(10.0, i % 12 - 3));
    values.push_back(v);
  }
  for (int decimals = 0; decimals <= 4; decimals++) {
    vx::OutBuf o;
    std::string model;
    for (double v : values) {
      o.num(v, decimals);
      o.ch(' ');
      model += general(v, decimals) + ' ';
    }
    EXPECT_TRUE(o.str() == model) << decimals;
  }
  // A pair is written as two numbers of two decimals and its tail.
  vx::OutBuf o;
  std::string model;
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
    o.pair(values[i], values[i + 1], " l\n");
    model += general(values[i], 2) + ' ' + general(values[i + 1], 2) + " l\n";
  }
  EXPECT_TRUE(o.str() == model);
}

}  // namespace
