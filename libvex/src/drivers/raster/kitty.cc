// "kitty": the raster canvas, antialiased as for "png", sent to the
// terminal by the kitty graphics protocol (see terminal.h for its
// size and for live drawing). Each picture is the PNG that "png" writes for
// the same drawing, transmitted and shown at the cursor in one go
// (a=T, f=100) as base64 in APC G commands of at most 4096 payload bytes,
// with m=1 on every command but the last. The terminal is asked not to
// answer (q=2), since nothing reads its answers.
//
// Every picture of a page has the same image id and placement id, so that
// an update replaces the picture in place; while the page is live the
// cursor is not moved (C=1), and the last picture moves it below.
#include <string>

#include "terminal.h"

namespace vx {

namespace {

constexpr char base64_digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Payload bytes per command; a multiple of four, so that only the last
// chunk ends in padding.
constexpr std::size_t chunk_size = 4096;

}  // namespace

void base64_append(std::string &out, const std::uint8_t *data, std::size_t size) {
  out.reserve(out.size() + (size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const unsigned v = (unsigned{data[i]} << 16) | (unsigned{data[i + 1]} << 8) | data[i + 2];
    out += base64_digits[v >> 18];
    out += base64_digits[(v >> 12) & 63];
    out += base64_digits[(v >> 6) & 63];
    out += base64_digits[v & 63];
  }
  if (i < size) {
    const bool two = i + 1 < size;
    const unsigned v = (unsigned{data[i]} << 16) | (two ? unsigned{data[i + 1]} << 8 : 0u);
    out += base64_digits[v >> 18];
    out += base64_digits[(v >> 12) & 63];
    out += two ? base64_digits[(v >> 6) & 63] : '=';
    out += '=';
  }
}

void kitty_frame(std::string &out, const std::vector<std::uint8_t> &png, const std::string &keys) {
  std::string payload;
  base64_append(payload, png.data(), png.size());
  std::size_t at = 0;
  bool first = true;
  do {
    const std::size_t n = std::min(chunk_size, payload.size() - at);
    const bool more = at + n < payload.size();
    out += "\033_G";
    if (first) {
      out += keys;
      out += ',';
    }
    out += more ? "m=1;" : "m=0;";
    out.append(payload, at, n);
    out += "\033\\";
    at += n;
    first = false;
  } while (at < payload.size());
}

namespace {

bool kitty_picture(TerminalDev *d, Canvas &shown, std::string &out, bool live, bool final) {
  std::vector<std::uint8_t> png;
  if (!png_encode(d->bitmap, shown.rgb(), png)) return false;
  std::string keys = "a=T,f=100,q=2,i=" + std::to_string(d->image_id) + ",p=1";
  if (live && !final) keys += ",C=1";
  kitty_frame(out, png, keys);
  return true;
}

void *kitty_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params) {
  // Ends the command a signal cut, then the transfer it belonged to (a last
  // chunk, which the terminal is asked not to answer).
  return terminal_create(out, err, params, kitty_picture, "\033\\\033_Gm=0,q=2;\033\\");
}

}  // namespace

extern constexpr DriverOps driver_kitty = terminal_driver(kitty_create);
VX_CHECK_DRIVER(driver_kitty);

}  // namespace vx
