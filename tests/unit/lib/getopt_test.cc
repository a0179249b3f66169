/*
 * Runs getopt_long and getopt_long_only over small argument vectors and compares codes, arguments,
 * messages and final word order with expected strings. Most tests go through parse_all, which
 * drains the parser into a Words while stderr points at a temporary file; the test then reads the
 * log, the errors or the order from it. The parser keeps its state in globals (optind, optarg,
 * optopt), so a run begins by setting optind to 0, and a check of optind or optopt has to come
 * before the next run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "getopt.h"

// The expected messages begin with this name, not with the "p" that stands in argv[0].
const char *progname = "graph";

namespace {

// An argument vector the parser may reorder, with the calls' results.
struct Words {
  std::vector<std::string> words;
  // Points into the strings of words, so words must not change once this is filled, and a copied
  // Words would still point at the strings of the first.
  std::vector<char *> argv;
  std::string log;     // one entry per call: code, and the argument if any
  std::string errors;  // what the parser printed

  explicit Words(std::vector<std::string> w) : words(std::move(w)) {
    for (auto &s : words) argv.push_back(s.data());
    // argv[argc] is null, as main gets it; argc() counts words and so leaves this entry out.
    argv.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(words.size()); }
  // Skips the program name and puts a blank after each word, so an expected order ends in a blank
  // too.
  std::string order() const {
    std::string s;
    for (int i = 1; i < argc(); ++i) s += std::string(argv[i]) + " ";
    return s;
  }
};

// The two t-limits entries differ only in their code: the full name takes the first ('t'), while
// the abbreviation --t-lim is ambiguous. Likewise --toggle-a fits two names and --toggle-au just
// one. Codes shifted left by 8 lie above any character, so they cannot collide with a short
// option.
const struct option graph_like[] = {
    {"toggle-auto-bump", no_argument, nullptr, 'B'},
    {"toggle-axis-end", no_argument, nullptr, 'E' << 8},
    {"x-limits", optional_argument, nullptr, 'x'},
    {"font-size", required_argument, nullptr, 'f'},
    {"t-limits", optional_argument, nullptr, 't'},
    {"t-limits", optional_argument, nullptr, 'T' << 8},
    {nullptr, 0, nullptr, 0},
};

void parse_all(Words &run, const char *optstring, bool long_only = false) {
  // Zero makes the parser start afresh; otherwise it would go on from where the last run stopped.
  optind = 0;
  std::FILE *err = std::tmpfile();
  std::FILE *saved = stderr;
  // Needs stderr to be an assignable variable, as in glibc. Until it is restored, messages land in
  // the temporary file.
  stderr = err;
  int index = -1;
  for (;;) {
    int c = (long_only ? getopt_long_only : getopt_long)(run.argc(), run.argv.data(), optstring,
                                                         graph_like, &index);
    if (c == -1) break;
    // Code 1 is a non-option word handed back in place. A code above 255 is shifted back and
    // marked with L: 'E' << 8 is 17664, logged as "LE". The rest, '?' and ':' included, are logged
    // as they are.
    run.log += (c == 1    ? std::string("1")
                : c > 255 ? "L" + std::string(1, char(c >> 8))
                          : std::string(1, char(c)));
    // A null optarg means no argument, which keeps "x " apart from "x(3) ".
    if (optarg) run.log += "(" + std::string(optarg) + ")";
    run.log += " ";
  }
  // Restored before err is closed, so that nothing later writes to a closed stream.
  stderr = saved;
  std::rewind(err);
  char buf[512];
  while (std::fgets(buf, sizeof buf, err)) run.errors += buf;
  std::fclose(err);
}

struct Case {
  const char *optstring;
  std::vector<std::string> words;
  const char *log;
  const char *errors;
};

// The leading '-' in an optstring returns non-options as code 1. With x:: an argument counts only
// when attached, so "-x 4" gives "x 1(4)", whereas f: takes the next word even if it is "-3". A
// leading ':' turns the code for a missing argument from '?' into ':', and the message is still
// expected.
TEST(GetoptLong, Table) {
  const Case cases[] = {
      {"-Bx::f:t::", {"p", "--toggle-a"}, "? ", "graph: the option `--toggle-a' is ambiguous\n"},
      {"-Bx::f:t::", {"p", "--toggle-au"}, "B ", ""},
      {"-Bx::f:t::", {"p", "--t-limits"}, "t ", ""},
      {"-Bx::f:t::", {"p", "--t-lim"}, "? ", "graph: the option `--t-lim' is ambiguous\n"},
      {"-Bx::f:t::", {"p", "--x-limits=3"}, "x(3) ", ""},
      {"-Bx::f:t::", {"p", "--x-limits", "3"}, "x 1(3) ", ""},
      {"-Bx::f:t::", {"p", "-x4", "-x", "4"}, "x(4) x 1(4) ", ""},
      {"-Bx::f:t::", {"p", "a", "-B", "b"}, "1(a) B 1(b) ", ""},
      {"-Bx::f:t::",
       {"p", "--toggle-auto-bump=1"},
       "? ",
       "graph: the option `--toggle-auto-bump' doesn't allow an argument\n"},
      {"-Bx::f:t::",
       {"p", "--font-size"},
       "? ",
       "graph: the option `--font-size' requires an argument\n"},
      {":Bf:",
       {"p", "--font-size"},
       ": ",
       "graph: the option `--font-size' requires an argument\n"},
      {"-Bx::f:t::", {"p", "--font-size", "-3"}, "f(-3) ", ""},
      {"-Bx::f:t::", {"p", "--nope=2"}, "? ", "graph: the option `--nope=2' is unrecognized\n"},
      {"-Bx::f:t::", {"p", "-q"}, "? ", "graph: illegal option -- q\n"},
      {"-Bx::f:t::", {"p", "-f"}, "? ", "graph: option requires an argument -- f\n"},
      {":Bf:", {"p", "-f"}, ": ", "graph: option requires an argument -- f\n"},
      {"-Bx::f:t::", {"p", "-Bf2", "-Bf", "3"}, "B f(2) B f(3) ", ""},
      {"-Bx::f:t::", {"p", "-", "--", "-B"}, "1(-) ", ""},
      {"-Bx::f:t::", {"p", "--toggle-axis-end"}, "LE ", ""},
  };
  for (const Case &c : cases) {
    Words run(c.words);
    parse_all(run, c.optstring);
    EXPECT_EQ(run.log, c.log) << c.words[1];
    EXPECT_EQ(run.errors, c.errors) << c.words[1];
  }
}

// After "--" even -x is a plain word, though x is in the optstring. The options and "--" move to
// the front, which leaves optind at 3, on "a".
TEST(GetoptLong, PermuteMovesNonOptionsBehindTheOptions) {
  Words run({"p", "a", "-B", "b", "--", "-x"});
  parse_all(run, "Bx");
  EXPECT_EQ(run.log, "B ");
  EXPECT_EQ(run.order(), "-B -- a b -x ");
  EXPECT_STREQ(run.argv[optind], "a");
}

TEST(GetoptLong, RequireOrderStopsAtTheFirstNonOption) {
  Words plus({"p", "-B", "a", "-B"});
  parse_all(plus, "+B");
  EXPECT_EQ(plus.log, "B ");
  EXPECT_EQ(optind, 2);

  // Has the effect of a leading '+'. It must be set before the parser starts afresh, and removed
  // again because other tests count on words being permuted.
  setenv("POSIXLY_CORRECT", "1", 1);
  Words env({"p", "-B", "a", "-B"});
  parse_all(env, "B");
  unsetenv("POSIXLY_CORRECT");
  EXPECT_EQ(env.log, "B ");
  EXPECT_EQ(optind, 2);
}

TEST(GetoptLong, OptoptNamesTheOffendingCharacter) {
  Words run({"p", "-q"});
  parse_all(run, "B");
  EXPECT_EQ(optopt, 'q');
}

// Calls the parser step by step, with a null index pointer. "-font-size" could also be read as -f
// with the argument "ont-size"; the 9 in optarg shows that the long name wins.
TEST(GetoptLongOnly, SingleDashLongOptions) {
  optind = 0;
  std::vector<std::string> words = {"p", "-font-size", "9", "-B"};
  std::vector<char *> argv;
  for (auto &s : words) argv.push_back(s.data());
  argv.push_back(nullptr);
  EXPECT_EQ(getopt_long_only(4, argv.data(), "Bf:", graph_like, nullptr), 'f');
  EXPECT_STREQ(optarg, "9");
  EXPECT_EQ(getopt_long_only(4, argv.data(), "Bf:", graph_like, nullptr), 'B');
  EXPECT_EQ(getopt_long_only(4, argv.data(), "Bf:", graph_like, nullptr), -1);
}

// Single-dash words: tried as long options first, as short ones when no long
// option fits and their first letter is a short option; the messages name
// the dash the word began with.
TEST(GetoptLongOnly, Table) {
  // "-Bf3" fits no long name, so it splits into -B and -f with 3. "-f 4" and "-x" log the same by
  // either route, since font-size and x-limits return those very letters.
  const Case cases[] = {
      {"Bf:",
       {"p", "-toggle-auto-bump=1"},
       "? ",
       "graph: the option `-toggle-auto-bump' doesn't allow an argument\n"},
      {"Bf:", {"p", "-nope=2"}, "? ", "graph: the option `-nope=2' is unrecognized\n"},
      {"Bf:", {"p", "--nope"}, "? ", "graph: the option `--nope' is unrecognized\n"},
      {"Bf:", {"p", "-toggle-a"}, "? ", "graph: the option `-toggle-a' is ambiguous\n"},
      {"Bf:", {"p", "-Bf3"}, "B f(3) ", ""},
      {"Bf:", {"p", "-f", "4"}, "f(4) ", ""},
      {"Bx::", {"p", "-x"}, "x ", ""},
  };
  for (const Case &c : cases) {
    Words run(c.words);
    parse_all(run, c.optstring, true);
    EXPECT_EQ(run.log, c.log) << c.words[1];
    EXPECT_EQ(run.errors, c.errors) << c.words[1];
  }
}

}  // namespace
