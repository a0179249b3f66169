// The library's messages: each begins with the name of the program (or
// "libvex") and goes to the plotter's error stream, never to the process's.
#ifndef VEX_MESSAGES_H
#define VEX_MESSAGES_H

struct vx_plotter;

namespace vx {

// The name that begins the library's messages: the program's own name when
// it defines `progname`, else "libvex".
const char *report_name();

// A message on the plotter's error stream, beginning with the program name.
// After the first few identical ones the rest are only counted
// (report_suppressed prints the counts).
void report(const vx_plotter *p, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// One line for each kind of message that was left out; the counts start
// afresh.
void report_suppressed(vx_plotter *p);

}  // namespace vx

#endif
