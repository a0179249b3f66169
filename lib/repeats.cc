/*
 * Counts messages by kind and sums up on standard error how many went over the limit.
 */
#include "repeats.h"

#include <cstdio>

#include "progname.h"

bool message_wanted(message_kind *kind) { return ++kind->count <= repeat_limit; }

void report_suppressed(message_kind *kind) {
  // With 13 messages counted, the line reports 3.
  if (kind->count > repeat_limit)
    std::fprintf(stderr, "%s: %lld more messages about %s were suppressed\n", progname,
                 kind->count - repeat_limit, kind->about);
  kind->count = 0;
}
