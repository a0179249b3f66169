// The shared handling of resource faults: allocation failure, standard
// output that cannot be written, directories named as input, and messages
// that repeat.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "input.h"
#include "output.h"
#include "repeats.h"
#include "xmalloc.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;  // the sanitizer's allocator reports huge sizes itself
#else
constexpr bool sanitized = false;
#endif

// Anchored at both ends, so the message must be all that the dying process writes to standard
// error.
const char *const oom_message = "^out of memory: Cannot allocate memory\n$";

TEST(AllocationFailure, SizesNoAllocatorCouldGiveEndTheProgramLikeRefusedMemory) {
  // As in a program, the exception is not caught: it ends in terminate.
  auto too_long_vector = []() noexcept {
    // EXPECT_EXIT runs the statement in a child process, so this setting does not reach the other
    // tests.
    make_allocation_failure_fatal();
    std::vector<double> v;
    // The noexcept on the lambda turns the length_error into a call of terminate, the path taken
    // by an exception that nobody catches.
    v.reserve(v.max_size() + 1);  // throws length_error before any allocation
  };
  EXPECT_EXIT(too_long_vector(), testing::ExitedWithCode(1), oom_message);
}

TEST(AllocationFailure, RefusedMemoryEndsTheProgramThroughNewAndXmalloc) {
  if (sanitized) GTEST_SKIP() << "the sanitizer's allocator reports the size itself";
  // Small enough to pass the length check of vector<char>, so the request reaches operator new,
  // yet far more than can be allocated. Doubled in the xcalloc call it still fits in size_t, so
  // that case tests refusal and not overflow.
  const std::size_t huge = SIZE_MAX / 4;
  auto through_new = [huge] {
    make_allocation_failure_fatal();
    std::vector<char> v(huge);
  };
  EXPECT_EXIT(through_new(), testing::ExitedWithCode(1), oom_message);
  // The x functions end the program by themselves; make_allocation_failure_fatal is not called for
  // them.
  EXPECT_EXIT(xmalloc(huge), testing::ExitedWithCode(1), oom_message);
  EXPECT_EXIT(xrealloc(nullptr, huge), testing::ExitedWithCode(1), oom_message);
  EXPECT_EXIT(xcalloc(huge, 2), testing::ExitedWithCode(1), oom_message);
}

TEST(OutputFailure, ALostWriteToStandardOutputIsReportedWithTheProgramsMessage) {
  auto full_disk = [](const char *format) {
    // Writes to /dev/full fail with ENOSPC. Status 3 means the device could not be opened, so that
    // a missing device is not mistaken for the expected status 1.
    if (std::freopen("/dev/full", "w", stdout) == nullptr) std::_Exit(3);
    // So short a text can stay in the buffer, in which case the error shows only when
    // finish_stdout flushes it.
    std::fputs("help text\n", stdout);
    std::_Exit(finish_stdout(format) == 0 ? 0 : 4);  // finish_stdout exits itself
  };
  EXPECT_EXIT(full_disk(output_error_format), testing::ExitedWithCode(1),
              "^graph: error: the output could not be written\n$");
  // A caller's format receives the program name and then the system's error text.
  EXPECT_EXIT(full_disk("%s: standard output: %s\n"), testing::ExitedWithCode(1),
              "^graph: standard output: No space left on device\n$");

  auto written = [] {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::_Exit(3);
    std::fputs("help text\n", stdout);
    std::_Exit(finish_stdout() == 0 && !stdout_failed() ? 0 : 4);
  };
  // The empty pattern also requires that a successful finish prints nothing on standard error.
  EXPECT_EXIT(written(), testing::ExitedWithCode(0), "^$");
}

TEST(OpenInput, RefusesADirectoryAndOpensAFile) {
  // Cleared first, so that a value left by an earlier call cannot satisfy the check.
  errno = 0;
  // On Linux fopen opens a directory for reading without complaint and only the reads fail, so the
  // refusal has to come from open_input.
  EXPECT_EQ(open_input(".", "r"), nullptr);
  EXPECT_EQ(errno, EISDIR);
  errno = 0;
  EXPECT_EQ(open_input("no/such/file", "r"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  std::FILE *f = open_input("/dev/null", "r");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

TEST(Repeats, TenMessagesOfAKindThenOneLineWithTheCountOfTheRest) {
  message_kind kind{"dropped points"};
  int printed = 0;
  for (int i = 0; i < 1000; i++)
    if (message_wanted(&kind)) printed++;
  // The first 10 of 1000 are let through, which leaves the 990 reported below.
  EXPECT_EQ(printed, 10);
  testing::internal::CaptureStderr();
  report_suppressed(&kind);
  report_suppressed(&kind);  // the count started again: nothing more to say
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "graph: 990 more messages about dropped points were suppressed\n");

  message_kind few{"few"};
  // Exactly at the limit: the tenth message is still printed and none is suppressed, so the report
  // must stay silent.
  for (int i = 0; i < 10; i++) EXPECT_TRUE(message_wanted(&few));
  testing::internal::CaptureStderr();
  report_suppressed(&few);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
