// A terminal picture is one long escape sequence (a sixel DCS string, kitty
// APC commands), and a program stopped while it writes one, as when output
// blocks over a slow link and the user presses ^C, leaves the terminal
// inside it: the terminal swallows what comes next, the shell's prompt
// included. While a picture is being written, SIGINT, SIGTERM and SIGHUP
// are caught: the sequence is ended (a fixed terminator, written with
// write(2) to the picture's descriptor, waiting at most a moment for room)
// and then the signal goes on as it would have. Under the default
// disposition the handler puts it back and raises the signal again, so the
// program dies with the signal's status; a program's own handler is
// called, and when it returns the rest of the picture is not written. An
// ignored signal stays ignored. The earlier dispositions are back once the
// picture is written, so the handlers are the library's only meanwhile.
// One picture at a time is guarded; another, written at the same time from
// another thread, is written unguarded.
#ifndef VEX_DRIVERS_TERMINAL_SIGNALS_H
#define VEX_DRIVERS_TERMINAL_SIGNALS_H

#include <cstdio>
#include <string_view>

namespace vx {

enum class PictureWrite { written, cut, failed };

// Writes `bytes` to `out` under that guard (after what `out` holds), or
// with fwrite when `out` has no descriptor. `cut`: a signal came, the
// sequence was ended with `terminator`, and the program went on.
PictureWrite write_guarded(std::FILE *out, std::string_view bytes, std::string_view terminator);

}  // namespace vx

#endif
