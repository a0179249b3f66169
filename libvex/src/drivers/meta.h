// The "meta" output: every library call written as one metafile command,
// in the binary encoding (host-order 4-byte integers and single-precision
// reals) or the portable one (decimal text), through a buffer of our own.
#ifndef VEX_META_H
#define VEX_META_H

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vx {

struct MetaWriter {
  std::FILE *out = nullptr;
  bool portable = false;
  bool header_written = false;
  bool failed = false;  // a write to `out` failed
  // Whether the replay may have a path open, and whether it is compound
  // (a move keeps it), so that a flush ends it as direct drawing does.
  bool path_open = false;
  bool compound = false;
  // A flush ended an open path: the endpath is written before the next
  // command that the path would reach in the replay, and left out when the
  // next command ends the path anyway (pending_compound: whether a move
  // would have kept it).
  bool end_pending = false;
  bool pending_compound = false;
  std::size_t len = 0;
  char buf[1 << 16];
};

// Writes the buffer to the stream (and, with `sync`, flushes the stream).
void meta_flush(MetaWriter &w, bool sync);

// The header comment ("#PLOT 1" or "#PLOT 2"), once per output.
void meta_header(MetaWriter &w);

// Room for `n` more bytes in the buffer.
inline void meta_reserve(MetaWriter &w, std::size_t n) {
  if (w.len + n > sizeof w.buf) meta_flush(w, false);
}

inline void meta_cmd(MetaWriter &w, char c) {
  meta_reserve(w, 1);
  w.buf[w.len++] = c;
}

// Writes the endpath a flush left pending, if command `cmd` needs it.
void meta_settle(MetaWriter &w, char cmd);

// The byte that begins command `cmd`.
inline void meta_begin(MetaWriter &w, char cmd) {
  if (w.end_pending) [[unlikely]]
    meta_settle(w, cmd);
  meta_cmd(w, cmd);
}

// Ends a command: the portable encoding puts each on its own line.
inline void meta_end(MetaWriter &w) {
  if (w.portable) meta_cmd(w, '\n');
}

void meta_text_int(MetaWriter &w, long v);
void meta_text_real(MetaWriter &w, float v);

// An I or P argument (P is an integer in the binary encoding).
inline void meta_int(MetaWriter &w, int v) {
  if (w.portable) return meta_text_int(w, v);
  meta_reserve(w, 4);
  std::memcpy(w.buf + w.len, &v, 4);
  w.len += 4;
}

// An R argument: single precision in both encodings.
inline void meta_real(MetaWriter &w, double d) {
  float v = static_cast<float>(d);
  if (w.portable) return meta_text_real(w, v);
  meta_reserve(w, 4);
  std::memcpy(w.buf + w.len, &v, 4);
  w.len += 4;
}

// A B argument: one raw byte in every encoding.
inline void meta_byte(MetaWriter &w, int c) { meta_cmd(w, static_cast<char>(c)); }

// An S argument: the text and its terminating newline. A newline inside the
// text would end the string early, so it is written as a blank.
void meta_string(MetaWriter &w, const char *s);

}  // namespace vx

#endif
