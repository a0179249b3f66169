// Terminal pictures inside a terminal multiplexer. tmux and GNU screen
// interpret what a program writes and draw their own screen on the outer
// terminal: a picture sent as it is never reaches it. Both pass a device
// control string through to the outer terminal untouched:
//   tmux:   ESC P tmux; <sequence, every ESC doubled> ESC \   (only when
//           its option allow-passthrough is on)
//   screen: ESC P <piece> ESC \ for pieces short enough for its string
//           buffer, an ESC of the sequence never last in a piece
// The cursor moves that place a picture are left outside, for the
// multiplexer to follow; the picture itself goes through.
//
// A multiplexer is recognised by its environment (TMUX set for tmux; STY
// set and TERM beginning with "screen" for GNU screen), and only when the
// picture goes to a terminal: a file of pictures stays as the terminal
// would receive it outside.
#ifndef VEX_DRIVERS_TERMINAL_PASSTHROUGH_H
#define VEX_DRIVERS_TERMINAL_PASSTHROUGH_H

#include <cstdio>
#include <string>
#include <string_view>

namespace vx {

enum class Multiplexer { none, tmux, screen };

Multiplexer multiplexer_of(std::FILE *out);

// Appends `sequence`, wrapped so that it passes through `m`.
void append_passed_through(std::string &out, Multiplexer m, std::string_view sequence);

// The bytes that end a wrapped sequence cut short anywhere (after
// `terminator`, which ends the sequence itself).
std::string passed_through_terminator(Multiplexer m, std::string_view terminator);

// Screen's string buffer holds this many bytes of a piece at most.
constexpr std::size_t screen_piece = 512;

}  // namespace vx

#endif
