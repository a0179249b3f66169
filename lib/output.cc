/*
 * Flushes standard output and turns a lost write into a message and a failure status, keeping the
 * first recorded errno for that message.
 */
#include "output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "progname.h"

const char *const output_error_format = "%s: error: the output could not be written\n";

namespace {
// The reason of the write that failed; a later success leaves it standing.
int lost_errno = 0;
}  // namespace

bool stdout_flushed() {
  // Cleared so that an error left by an earlier write is not given an unrelated reason; it becomes
  // EIO.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    if (lost_errno == 0) lost_errno = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

void exit_output_error(const char *format) {
  if (lost_errno == 0) lost_errno = errno != 0 ? errno : EIO;
  // A format with a single "%s" simply leaves the reason unused.
  std::fprintf(stderr, format, progname, std::strerror(lost_errno));
  std::exit(EXIT_FAILURE);
}

int finish_stdout(const char *format) {
  if (!stdout_flushed()) exit_output_error(format);
  return EXIT_SUCCESS;
}
