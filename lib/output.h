// Standard output that can no longer be written. A program stops at the
// first lost write (a full disk, a reader that went away while SIGPIPE is
// ignored, a closed descriptor) with its own message and status 1, rather
// than going on computing what nobody can receive.
#ifndef VEX_OUTPUT_H
#define VEX_OUTPUT_H

#include <cstdio>

// The message most programs give; "%s" is the program name, a second "%s"
// the system's reason, for the programs whose message shows it.
extern const char *const output_error_format;

// Hands what is buffered to the system. False when this or any earlier
// write to standard output failed.
bool stdout_flushed();

// True once a write to standard output has failed.
inline bool stdout_failed() { return std::ferror(stdout) != 0; }

// The message, formed with the program name and the system's reason, and
// exit status 1.
[[noreturn]] void exit_output_error(const char *format = output_error_format);

// The end of a run that wrote only standard output (help, version and font
// listings): status 0 when everything reached the system, else the message
// and status 1.
int finish_stdout(const char *format = output_error_format);

#endif
