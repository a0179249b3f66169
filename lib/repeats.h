// Messages that can come once per input value (a point dropped from a long
// stream) would bury everything else: the first few of a kind are printed,
// the rest are only counted, and one closing line says how many were left
// out.
#ifndef VEX_REPEATS_H
#define VEX_REPEATS_H

// Messages of one kind printed before the rest are counted.
constexpr long long repeat_limit = 10;

struct message_kind {
  const char *about;    // what the messages are about, for the closing line
  long long count = 0;  // messages of this kind so far, printed or not
};

// Counts one message; true while it is to be printed.
bool message_wanted(message_kind *kind);

// When messages of the kind were left out, "%s: %lld more messages about
// %s were suppressed\n" on standard error. The count starts again.
void report_suppressed(message_kind *kind);

#endif
