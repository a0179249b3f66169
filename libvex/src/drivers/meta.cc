#include "meta.h"

#include <charconv>

namespace vx {

void meta_flush(MetaWriter &w, bool sync) {
  if (w.out == nullptr) {  // a plotter without an output stream discards
    w.len = 0;
    return;
  }
  if (w.len > 0) {
    if (std::fwrite(w.buf, 1, w.len, w.out) != w.len) w.failed = true;
    // Emptied even after a short write, so later appends still find room; the failure stays
    // recorded.
    w.len = 0;
  }
  if (sync && std::fflush(w.out) != 0) w.failed = true;
}

void meta_settle(MetaWriter &w, char cmd) {
  // Commands that leave the path as it is, in direct drawing and replay.
  static constexpr char keep[] = "F(R~#";
  // Commands whose replay ends the path anyway: attributes, transformations,
  // the state stack, shapes, points, markers, labels, erasures and pages.
  static constexpr char end[] = "-DC0WwdKJiLghbUOf7S*s;:j\\VXQ34BH56cG{[+=^&pP!@YZtTEexo";
  if (std::strchr(keep, cmd) != nullptr) return;
  w.end_pending = false;
  bool move = std::strchr("$m%M", cmd) != nullptr;
  if (std::strchr(end, cmd) != nullptr || (move && !w.pending_compound)) return;
  meta_cmd(w, 'E');
  meta_end(w);
}

void meta_header(MetaWriter &w) {
  if (w.header_written) return;
  w.header_written = true;
  meta_cmd(w, '#');
  meta_string(w, w.portable ? "PLOT 2" : "PLOT 1");
}

void meta_text_int(MetaWriter &w, long v) {
  meta_reserve(w, 24);
  w.buf[w.len++] = ' ';
  // A 64-bit long takes at most 20 characters with its sign, so 22 always suffice.
  auto r = std::to_chars(w.buf + w.len, w.buf + w.len + 22, v);
  w.len = static_cast<std::size_t>(r.ptr - w.buf);
}

// The shortest decimal that reads back (" %f") as the same float.
void meta_text_real(MetaWriter &w, float v) {
  meta_reserve(w, 32);
  w.buf[w.len++] = ' ';
  auto r = std::to_chars(w.buf + w.len, w.buf + w.len + 30, v);
  w.len = static_cast<std::size_t>(r.ptr - w.buf);
}

void meta_string(MetaWriter &w, const char *s) {
  if (s != nullptr) {
    for (; *s; s++) {
      meta_reserve(w, 1);
      w.buf[w.len++] = (*s == '\n') ? ' ' : *s;
    }
  }
  // Written for a null string too, which thus reads as empty.
  meta_cmd(w, '\n');
}

}  // namespace vx
