/*
 * Detects whether a stream leads to a terminal inside tmux or GNU screen, and wraps escape
 * sequences to match. The kind found selects the wrapping, and a cut sequence needs its terminator
 * built for that same kind, since it must close the wrapper left open. Nothing is remembered
 * between calls.
 */
#include "terminal_passthrough.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace vx {

namespace {

// A variable that is present but empty counts as unset.
bool set(const char *name) {
  const char *v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

void append_doubled(std::string &out, std::string_view sequence) {
  for (char c : sequence) {
    if (c == '\033') out += '\033';
    out += c;
  }
}

}  // namespace

Multiplexer multiplexer_of(std::FILE *out) {
  const int fd = out != nullptr ? fileno(out) : -1;
  if (fd < 0 || !isatty(fd)) return Multiplexer::none;
  // Checked before STY, so tmux wins when both variables are set.
  if (set("TMUX")) return Multiplexer::tmux;
  const char *term = std::getenv("TERM");
  if (set("STY") && term != nullptr && std::strncmp(term, "screen", 6) == 0)
    return Multiplexer::screen;
  return Multiplexer::none;
}

void append_passed_through(std::string &out, Multiplexer m, std::string_view sequence) {
  switch (m) {
    case Multiplexer::none: out += sequence; return;
    case Multiplexer::tmux:
      // The wrapper itself takes 9 bytes; the rest is room for doubled ESCs.
      out.reserve(out.size() + sequence.size() + sequence.size() / 64 + 16);
      out += "\033Ptmux;";
      append_doubled(out, sequence);
      out += "\033\\";
      return;
    case Multiplexer::screen: {
      // ESC \ would end screen's string: a piece ends after the ESC of
      // one, and the next piece begins with its backslash.
      std::size_t at = 0;
      while (at < sequence.size()) {
        std::size_t n = std::min(screen_piece, sequence.size() - at);
        for (std::size_t i = at; i + 1 < at + n; i++)
          if (sequence[i] == '\033' && sequence[i + 1] == '\\') {
            n = i + 1 - at;
            break;
          }
        out += "\033P";
        out += sequence.substr(at, n);
        out += "\033\\";
        at += n;
      }
      return;
    }
  }
}

std::string passed_through_terminator(Multiplexer m, std::string_view terminator) {
  std::string out;
  switch (m) {
    case Multiplexer::none: out = terminator; break;
    case Multiplexer::tmux:
      // An ESC that the cut left alone is doubled by the first one here.
      append_doubled(out, terminator);
      out += "\033\\";
      break;
    case Multiplexer::screen:
      // Closes the piece the cut left open, so that the terminator travels in pieces of its own.
      out = "\033\\";
      append_passed_through(out, m, terminator);
      break;
  }
  return out;
}

}  // namespace vx
