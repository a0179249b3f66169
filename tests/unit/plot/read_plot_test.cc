// The interpreter against a recording stand-in for the library: which calls
// each command makes, in every encoding, and how pages, page selection,
// first-page settings, headers and bad input are handled.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "args.h"
#include "fake_vex.h"
#include "plot.h"

const char *progname = "plot";

namespace {

// Gives the four raw bytes in the order the host stores them, so the inputs built here suit a
// reader on the same machine. The explicit length keeps zero bytes: i32(2) has three of them, and
// a plain C string would end at the first.
std::string i32(std::int32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); }
std::string f32(float v) { return std::string(reinterpret_cast<const char *>(&v), 4); }
std::string i16(std::int16_t v) { return std::string(reinterpret_cast<const char *>(&v), 2); }

struct replay_result {
  int status;
  std::string calls;
};

// The options, the page count and the call log are globals, so SetUp resets all three before each
// test. replay clears only the log: several replays in one test act like several input files of
// one run, and a test that wants a first page again has to set page_number back itself.
class ReadPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    plot_opts = plot_settings{};
    page_number = 1;
    vex_calls.clear();
  }

  // Replays one input and returns read_plot's result and the calls made.
  replay_result replay(const std::string &bytes) {
    vex_calls.clear();
    // The stream reads straight from the caller's buffer, which therefore has to outlive fclose;
    // read mode is why the const_cast does no harm. Passing size() keeps embedded zero bytes in
    // the input.
    FILE *in = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "rb");
    // fmemopen may refuse a length of zero, so empty input comes from the null device, which
    // reports end of file at the first read.
    if (bytes.empty()) in = std::fopen("/dev/null", "rb");
    int status = read_plot(nullptr, in);
    std::fclose(in);
    return {status, vex_calls};
  }
};

// One command with its argument kinds (R real, P position, I integer,
// S string, B byte) and the call it makes; arguments are 1, 2, 3, ...
struct command_case {
  char byte;
  const char *kinds;
  const char *call;
};

const command_case command_table[] = {
    {'!', "RRIR", "fmarker"},
    {'$', "RR", "fmove"},
    {'%', "RR", "fmoverel"},
    {'&', "RR", "fpointrel"},
    {'\'', "RRRRRR", "fbezier2rel"},
    {'(', "R", "ftextangle"},
    {')', "RR", "fcont"},
    {'*', "RRRR", "fspace"},
    {'+', "PPPPP", "fellipse"},
    {',', "RRRRRRRR", "fbezier3"},
    {'-', "III", "pencolor"},
    {'.', "RRRRRRRR", "fbezier3rel"},
    {'/', "PPPPPP", "fellarcrel"},
    {'0', "R", "flinewidth"},
    {'1', "RRRRRR", "farc"},
    {'2', "RRRRRR", "farcrel"},
    {'3', "RRRR", "fbox"},
    {'4', "RRRR", "fboxrel"},
    {'5', "RRR", "fcircle"},
    {'6', "RRR", "fcirclerel"},
    {'7', "R", "ffontsize"},
    {'8', "RRRR", "fline"},
    {'9', "RRRR", "flinerel"},
    {':', "PPPPPP", "fspace2"},
    {';', "RRRRRR", "fspace2"},
    {'=', "PPPPP", "fellipserel"},
    {'?', "PPPPPP", "fellarc"},
    {'@', "RRIR", "fmarkerrel"},
    {'A', "PPPPPP", "farcrel"},
    {'B', "PPPP", "fbox"},
    {'C', "III", "color"},
    {'D', "III", "fillcolor"},
    {'E', "", "endpath"},
    {'F', "S", "fontname"},
    {'G', "PPP", "fcirclerel"},
    {'H', "PPPP", "fboxrel"},
    {'I', "PPPP", "flinerel"},
    {'J', "S", "joinmod"},
    {'K', "S", "capmod"},
    {'L', "I", "filltype"},
    {'M', "PP", "fmoverel"},
    {'N', "PP", "fcontrel"},
    {'O', "", "restorestate"},
    {'P', "PP", "fpointrel"},
    {'Q', "RR", "ftranslate"},
    {'R', "P", "ftextangle"},
    {'S', "P", "ffontsize"},
    {'T', "BBS", "alabel"},
    {'U', "", "savestate"},
    {'V', "R", "frotate"},
    {'W', "P", "flinewidth"},
    {'X', "RR", "fscale"},
    {'Y', "PPIP", "fmarker"},
    {'Z', "PPIP", "fmarkerrel"},
    {'[', "RRRRR", "fellipserel"},
    {'\\', "RRRRRR", "fconcat"},
    {']', "", "endsubpath"},
    {'^', "RR", "fpoint"},
    {'_', "RR", "fcontrel"},
    {'`', "RRRRRR", "fbezier2"},
    {'a', "PPPPPP", "farc"},
    {'b', "I", "orientation"},
    {'c', "PPP", "fcircle"},
    {'e', "", "erase"},
    {'f', "S", "linemod"},
    {'g', "S", "fillmod"},
    {'h', "I", "pentype"},
    {'i', "R", "fmiterlimit"},
    {'j', "RRRRRR", "fsetmatrix"},
    {'k', "", "closepath"},
    {'l', "PPPP", "fline"},
    {'m', "PP", "fmove"},
    {'n', "PP", "fcont"},
    {'p', "PP", "fpoint"},
    {'q', "PPPPPP", "fbezier2"},
    {'r', "PPPPPP", "fbezier2rel"},
    {'s', "PPPP", "fspace"},
    {'t', "S", "label"},
    {'y', "PPPPPPPP", "fbezier3"},
    {'z', "PPPPPPPP", "fbezier3rel"},
    {'{', "RRRRR", "fellipse"},
    {'|', "RRRRRR", "fellarcrel"},
    {'}', "RRRRRR", "fellarc"},
    {'~', "III", "bgcolor"},
};

// The command and its arguments in the binary or the portable encoding, and
// the call line it should produce.
std::string encode(const command_case &c, bool portable, std::string *expected) {
  std::string out(1, c.byte);
  *expected = c.call;
  int value = 1;
  for (const char *k = c.kinds; *k; ++k, ++value) {
    std::string num = std::to_string(value);
    switch (*k) {
      case 'S':
        out += "s\n";
        *expected += " \"s\"";
        break;
      case 'B':
        out += "c";
        *expected += " 99";
        break;
      case 'R':
        out += portable ? " " + num : f32(value);
        *expected += " " + num;
        break;
      default:
        out += portable ? " " + num : i32(value);
        *expected += " " + num;
        break;
    }
  }
  if (c.byte == 'T') *expected = "alabel 99 99 \"s\"";
  if (portable) out += "\n";
  return out;
}

// Each command gets a file and a page of its own, so one that reads too few or too many bytes
// spoils the closing x and fails with its own letter in the message.
TEST_F(ReadPlot, EveryCommandMakesItsCallInBothEncodings) {
  for (bool portable : {false, true}) {
    for (const command_case &c : command_table) {
      std::string expected;
      std::string body = encode(c, portable, &expected);
      std::string file = std::string(portable ? "#PLOT 2\n" : "#PLOT 1\n") + "o" + body + "x";
      replay_result r = replay(file);
      EXPECT_EQ(r.status, 1) << c.byte << (portable ? " portable" : " binary");
      EXPECT_EQ(r.calls, "openpl\n" + expected + "\nclosepl\n")
          << c.byte << (portable ? " portable" : " binary");
    }
  }
}

// The first value is the count, then come that many dash lengths and one offset: 2 3 4 5 is two
// lengths, 3 and 4, with offset 5. A count of zero or less has no lengths, so the next value is
// already the offset.
TEST_F(ReadPlot, DashCommandsPassCountArrayAndOffset) {
  std::string bin = "#PLOT 1\no" + std::string("d") + i32(2) + i32(3) + i32(4) + i32(5) + "w" +
                    i32(1) + f32(0.5f) + f32(0.25f) + "d" + i32(0) + i32(7) + "w" + i32(-3) +
                    f32(1) + "x";
  EXPECT_EQ(replay(bin).calls,
            "openpl\nflinedash 2 3 4 5\nflinedash 1 0.5 0.25\nflinedash(no array) 0 7\n"
            "flinedash(no array) -3 1\nclosepl\n");
  EXPECT_EQ(replay("#PLOT 2\no\nd 3 1 2 3.5 0.5\nx\n").calls,
            "openpl\nflinedash 3 1 2 3.5 0.5\nclosepl\n");
}

TEST_F(ReadPlot, ColoursLevelsAndPenTypesAreMaskedTo16Bits) {
  std::string bin =
      "#PLOT 1\no-" + i32(-1) + i32(0x10005) + i32(7) + "L" + i32(-2) + "h" + i32(0x20001) + "x";
  EXPECT_EQ(replay(bin).calls, "openpl\npencolor 65535 5 7\nfilltype 65534\npentype 1\nclosepl\n");
}

TEST_F(ReadPlot, OldEncodingsReadSixteenBitIntegersAndMakeOnePage) {
  // The two orders give the same values; 0xFFFE is -2.
  plot_opts.user_format = PLOT_OLD_HIGH_FIRST;
  // The length is given because the zero byte would end the literal early. The input has no o or
  // x: the reader opens the page itself and closes it at end of input.
  replay_result r = replay(std::string("m\x00\x05\xff\xfe", 5));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.calls, "openpl\nfmove 5 -2\nclosepl\n");
  plot_opts.user_format = PLOT_OLD_LOW_FIRST;
  EXPECT_EQ(replay(std::string("m\x05\x00\xfe\xff", 5)).calls, "openpl\nfmove 5 -2\nclosepl\n");
  plot_opts.user_format = PLOT_OLD_NATIVE;
  EXPECT_EQ(replay("n" + i16(-300) + i16(300) + "$" + f32(1.5f) + f32(-2)).calls,
            "openpl\nfcont -300 300\nfmove 1.5 -2\nclosepl\n");
  // Font sizes are read but not applied outside the binary and portable
  // encodings.
  EXPECT_EQ(replay("S" + i16(12) + "7" + f32(3)).calls, "openpl\nclosepl\n");
}

TEST_F(ReadPlot, RealsAreArgumentErrorsInTheByteOrderedOldEncodings) {
  plot_opts.user_format = PLOT_OLD_LOW_FIRST;
  replay_result r = replay("$" + f32(1) + f32(2));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.calls, "openpl\nclosepl\n");
}

TEST_F(ReadPlot, AsciiInputIsOnePageOfTextCommands) {
  plot_opts.user_format = PLOT_ASCII;
  replay_result r = replay("m 1 2\n  n\t3.5 -4\nthello world\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.calls, "openpl\nfmove 1 2\nfcont 3.5 -4\nlabel \"hello world\"\nclosepl\n");
}

TEST_F(ReadPlot, EmptyInputSucceedsAndCountsAPageInTheOldEncodings) {
  replay_result r = replay("");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.calls, "");
  EXPECT_EQ(page_number, 2);
}

TEST_F(ReadPlot, RequestedPageCountsAcrossInputs) {
  plot_opts.single_page = true;
  plot_opts.requested_page = 2;
  // This input is page 1 and is read without a single call, not even openpl. The count then stands
  // at 2, the requested page, for the next replay.
  EXPECT_EQ(replay("m" + i16(1) + i16(1)).calls, "");
  EXPECT_EQ(replay("m" + i16(2) + i16(2)).calls, "openpl\nfmove 2 2\nclosepl\n");
  EXPECT_EQ(page_number, 3);
}

TEST_F(ReadPlot, RequestedPageOfABinaryFileConsumesTheOthers) {
  plot_opts.single_page = true;
  plot_opts.requested_page = 2;
  // The label holds an x, so a skipped page cannot be passed over by searching for that byte; its
  // commands have to be decoded up to the real end of page.
  std::string page = "o)" + f32(1) + f32(1) + "t text\nx";
  std::string page2 = "o)" + f32(2) + f32(2) + "x";
  replay_result r = replay("#PLOT 1\n" + page + page2 + page);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.calls, "openpl\nfcont 2 2\nclosepl\n");
  EXPECT_EQ(page_number, 4);
}

TEST_F(ReadPlot, FirstPageSettingsFollowTheFirstSpaceCommand) {
  plot_opts.bg_color = "red";
  plot_opts.pen_color = "blue";
  plot_opts.font_name = "HersheySerif";
  plot_opts.font_size = 0.05;
  plot_opts.line_width = 0.001;
  // The sizes are fractions of the space's extent, so they can only be sent once it is known: 0.05
  // of 1000 is 50 and 0.001 of 1000 is 1. The second space on the page and the one on the next
  // page send nothing more.
  std::string space = "*" + f32(0) + f32(0) + f32(1000) + f32(1000);
  replay_result r = replay("#PLOT 1\no" + space + space + "xo" + space + "x");
  EXPECT_EQ(r.calls,
            "openpl\nfspace 0 0 1000 1000\nbgcolorname \"red\"\nerase\n"
            "pencolorname \"blue\"\nfontname \"HersheySerif\"\nffontsize 50\nflinewidth 1\n"
            "fspace 0 0 1000 1000\nclosepl\nopenpl\nfspace 0 0 1000 1000\nclosepl\n");
}

TEST_F(ReadPlot, FirstPageSettingsOfIntegerSpaceAndMatrix) {
  plot_opts.bg_color = "red";
  plot_opts.font_size = 0.5;
  // An extent of 20 gives 0.5 times 20, which is 10; the reversed x range does not make it
  // negative. No background call is expected after s or j, although bg_color is set.
  EXPECT_EQ(replay("#PLOT 2\no s 0 0 -20 20\nx\n").calls,
            "openpl\nfspace 0 0 -20 20\nffontsize 10\nclosepl\n");
  page_number = 1;
  // A matrix that scales by 4 works the other way: 0.5 divided by 4 is 0.125.
  EXPECT_EQ(replay("#PLOT 2\no j 4 0 0 4 0 0\nx\n").calls,
            "openpl\nfsetmatrix 4 0 0 4 0 0\nffontsize 0.125\nclosepl\n");
  page_number = 1;
  plot_opts.pen_color = "green";
  // This matrix swaps the axes and its first entry is zero; no font size is sent, but the pen
  // colour still is.
  EXPECT_EQ(replay("#PLOT 2\no j 0 1 1 0 0 0\nx\n").calls,
            "openpl\nfsetmatrix 0 1 1 0 0 0\npencolorname \"green\"\nclosepl\n");
}

TEST_F(ReadPlot, FirstPageSettingsGoToTheRequestedPage) {
  plot_opts.single_page = true;
  plot_opts.requested_page = 2;
  plot_opts.pen_color = "blue";
  // Page 1 gets a space command too, which shows that a skipped page does not use the settings up.
  std::string space = "s" + i32(0) + i32(0) + i32(10) + i32(10);
  EXPECT_EQ(replay("#PLOT 1\no" + space + "xo" + space + "x").calls,
            "openpl\nfspace 0 0 10 10\npencolorname \"blue\"\nclosepl\n");
}

TEST_F(ReadPlot, HeadersSelectTheEncoding) {
  // An unknown version warns and leaves the old native guess (binary).
  replay_result r = replay("#PLOT 3\no)" + f32(1) + f32(2) + "x");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.calls, "openpl\nfcont 1 2\nclosepl\n");
  // A header that is not the first command is a comment.
  r = replay("#PLOT 1\n#PLOT 2\no)" + f32(1) + f32(2) + "x");
  EXPECT_EQ(r.calls, "openpl\nfcont 1 2\nclosepl\n");
  // The byte-ordered old encodings never read a header.
  plot_opts.user_format = PLOT_OLD_HIGH_FIRST;
  r = replay(std::string("#PLOT 2\nm\x00\x01\x00\x02", 13));
  EXPECT_EQ(r.calls, "openpl\nfmove 1 2\nclosepl\n");
}

TEST_F(ReadPlot, PortableSkipsWhitespaceThatBinaryRefuses) {
  EXPECT_EQ(replay("#PLOT 2\n\n o \t\r\n n 1 2 \n x \n").calls, "openpl\nfcont 1 2\nclosepl\n");
  replay_result r = replay("#PLOT 1\no\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.calls, "openpl\nclosepl\n");
}

TEST_F(ReadPlot, TextNumbersFollowTheScanningConversions) {
  // Reals may have signs, fractions and exponents; a number ends where the
  // next character cannot continue it, even with no blank before the next
  // command.
  replay_result r = replay("#PLOT 2\no\n$ +1.5e2 -.25\n$\t1E-1\n7\n) 2.5 3e+1x\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.calls, "openpl\nfmove 150 -0.25\nfmove 0.1 7\nfcont 2.5 30\nclosepl\n");
  // Positions keep their fractions in the text encodings.
  EXPECT_EQ(replay("#PLOT 2\no\nm 1.75 -2\nx\n").calls, "openpl\nfmove 1.75 -2\nclosepl\n");
  // In turn: an exponent with no digits, a point with no digits, a lone sign, and a word that is
  // neither inf nor infinity. The last three lack a closing x, which alone gives status 0, so the
  // missing fmove is what shows the refusal.
  for (const char *bad : {"$ 1e x\n", "$ . 1\n", "$ - 1\n", "$ 1 infin\n"}) {
    r = replay(std::string("#PLOT 2\no\n") + bad);
    EXPECT_EQ(r.status, 0) << bad;
    EXPECT_EQ(r.calls, "openpl\nclosepl\n") << bad;
  }
}

// A real is single precision: one that rounds a decimal of six digits or
// fewer is read as the double nearest that decimal, the number a program
// passed when it wrote the decimal (fontchart's millionths, data read from
// text), and any other as the float itself.
TEST(SixDigitDecimal, ShortDecimalsComeBackExactlyAndOtherFloatsAsThemselves) {
  for (double d :
       {0.1985, 819.2, 0.3, -0.045, 1e-7, 2.5e20, 123456.0, 9.99999e-16, 65.5, -3.14159, 1e26}) {
    EXPECT_EQ(six_digit_decimal(static_cast<float>(d)), d) << d;
  }
  // Every position of the unit square in millionths.
  int wrong = 0;
  for (long k = 0; k <= 1000000; ++k) {
    const double d = static_cast<double>(k) / 1000000;
    wrong += six_digit_decimal(static_cast<float>(d)) != d;
  }
  EXPECT_EQ(wrong, 0);
  // Floats that round no decimal that short, whole numbers, the infinities
  // and numbers beyond the powers of ten held exactly are their own value.
  for (float f : {1.0f / 3, 0.1234567f, 16777215.0f, 1e30f, 1e-20f, -INFINITY, 0.0f, -7.0f}) {
    EXPECT_EQ(six_digit_decimal(f), static_cast<double>(f)) << f;
  }
}

TEST_F(ReadPlot, BothEncodingsReadARealAsItsSixDigitDecimal) {
  // The binary float and the portable text of 0.1985 make the same call,
  // with the double a program passes for 0.1985.
  const std::string binary = "#PLOT 1\no$" + f32(0.1985f) + f32(0.1f / 3) + "x";
  EXPECT_EQ(replay(binary).calls, replay("#PLOT 2\no\n$ 0.1985 0.033333335\nx\n").calls);
  EXPECT_EQ(six_digit_decimal(0.1985f), 0.1985);
}

TEST_F(ReadPlot, PageCommandsOutOfPlace) {
  struct {
    const char *input;
    const char *calls;
    int pages_after;
  } cases[] = {
      {"#PLOT 2\no\n", "openpl\nclosepl\n", 2},            // ends inside a page
      {"#PLOT 2\nx\nn 1 2\n", "", 2},                      // "x" outside a page
      {"#PLOT 2\no\no\nn 1 2\n", "openpl\nclosepl\n", 2},  // "o" inside a page
  };
  for (const auto &c : cases) {
    page_number = 1;
    replay_result r = replay(c.input);
    EXPECT_EQ(r.status, 0) << c.input;
    EXPECT_EQ(r.calls, c.calls) << c.input;
    EXPECT_EQ(page_number, c.pages_after) << c.input;
  }
  // In the old encodings a page command ends the input.
  plot_opts.user_format = PLOT_ASCII;
  replay_result r = replay("m 1 1\nx\nm 2 2\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.calls, "openpl\nfmove 1 1\nclosepl\n");
}

TEST_F(ReadPlot, BadInputStopsWithoutTheIncompleteCall) {
  struct {
    std::string input;
    const char *calls;
  } cases[] = {
      {"#PLOT 1\no)" + f32(1) + "\x01", "openpl\nclosepl\n"},                   // truncated
      {"#PLOT 1\no\x01)" + f32(1) + f32(1), "openpl\nclosepl\n"},               // garbage byte
      {"#PLOT 1\no$" + f32(0) + f32(__builtin_nanf("")), "openpl\nclosepl\n"},  // NaN real
      {"#PLOT 2\no\n$ 1 nan\n", "openpl\nclosepl\n"},                           // NaN as text
      {"#PLOT 2\no\nm 1 x\n", "openpl\nclosepl\n"},                             // not a number
      {"#PLOT 2\no\nb 99999999999\n", "openpl\nclosepl\n"},                     // int overflow
      {"#PLOT 1\not unterminated", "openpl\nclosepl\n"},                        // string at end
      {"#PLOT 1\nod" + i32(INT_MAX) + i32(1), "openpl\nclosepl\n"},             // huge dash count
      {"#PLOT 1\now" + i32(300) + std::string(1000, '\0'), "openpl\nclosepl\n"},
      {"#PLOT", ""},  // header cut short
  };
  for (const auto &c : cases) {
    replay_result r = replay(c.input);
    EXPECT_EQ(r.status, 0) << testing::PrintToString(c.input);
    EXPECT_EQ(r.calls, c.calls) << testing::PrintToString(c.input);
  }
}

TEST_F(ReadPlot, MergedPagesLeaveThePageToTheDriverAndIgnoreErase) {
  plot_opts.merge_pages = true;
  // Neither openpl nor closepl comes from the reader here, so both pages land on one. The e is
  // dropped, since erasing would wipe what earlier pages drew.
  EXPECT_EQ(replay("#PLOT 2\no\ne\nn 1 2\nx\no\nn 3 4\nx\n").calls, "fcont 1 2\nfcont 3 4\n");
}

}  // namespace
