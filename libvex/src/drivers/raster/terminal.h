// What the picture formats of terminals ("sixel", "kitty") share: the
// raster canvas, antialiased as for "png", sent to the terminal as an image
// at the cursor.
//
// Size: "BITMAPSIZE" when it is given; otherwise, when the output is a
// terminal that reports its window in pixels, the largest square that fits
// the window with two text rows to spare; otherwise the bitmap default.
//
// Live drawing: a flush re-sends the picture so that it replaces the one
// shown, in place. Updates are coalesced: a picture is sent at most
// `live_updates_per_second` times a second, counting from the opening of
// the page. A flush that comes sooner is sent by a sender thread when the
// interval is over, provided that nothing has been drawn since the flush
// (the program is waiting for its input); if drawing went on, the next
// flush or the end of the page sends it. Once a page has been flushed, the
// sender also shows it whenever the drawing has changed and then rested
// for `rest_seconds` (so that a drawing that grows slowly, a point at a
// time, is seen as it grows), at the same rate at most. What is shown then
// includes the path still being drawn (the core's open path, which the
// device keeps a copy of), painted over a copy of the canvas. A picture
// that is the one shown already is not sent again. The end of the page
// always sends the last picture (waiting out the interval if an update was
// just sent) and moves the cursor below it, so that each page is a new
// picture below the last; when that picture is on the screen already only
// the cursor moves. A drawing that goes on without a pause from the
// opening of its page to its end is therefore sent once, at the end of its
// page.
//
// In place means: before its first live picture a page makes room for the
// picture below the cursor (so that the terminal does not scroll under it),
// saves the cursor there, and goes back to it for every update. The room is
// reckoned from the terminal's cell height, or from `assumed_cell_height`
// when the output is not a terminal that reports it.
#ifndef VEX_RASTER_TERMINAL_H
#define VEX_RASTER_TERMINAL_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../fork_watch.h"
#include "bitmap.h"
#include "open_path.h"
#include "palette.h"
#include "../terminal_passthrough.h"

namespace vx {

constexpr int live_updates_per_second = 5;
constexpr double rest_seconds = 0.04;
constexpr int assumed_cell_height = 12;

struct TerminalDev;

// How a format writes one picture: `shown` is the device's canvas, or a
// copy of it with the open path over it. `final` is set for the last
// picture of a page, and `live` when the page is shown in place (its
// pictures replace one another).
using PictureWriter = bool (*)(TerminalDev *d, Canvas &shown, std::string &out, bool live,
                               bool final);

// The sender thread and the condition it waits on. In a child of fork the
// thread is gone and the condition has a waiter that never leaves, so the
// child keeps both for good (fork_watch.h) and starts a sender of its own.
struct TerminalSender {
  std::thread thread;
  std::condition_variable wake;
  // Set by the thread once it runs, under the device's lock: a fork waits
  // for it, so that no thread is still being set up (inside the runtime's
  // allocator, which not every runtime readies for a fork).
  bool started = false;
  std::condition_variable started_cv;
};

struct TerminalDev {
  BitmapDev bitmap;
  PictureWriter write_picture = nullptr;
  // Inside tmux or GNU screen, pictures go through to the outer terminal.
  Multiplexer multiplexer = Multiplexer::none;
  // Bytes that end a picture cut short by a signal (terminal_signals.h):
  // the format's terminator, and the end of the synchronized update and
  // of the passthrough.
  std::string cut_end;
  int cell_height = 0;  // pixels of a text row; 0 when not reported
  // The colours the page was drawn with, kept exact by palette formats:
  // of lines and text, and of filled areas and the background.
  std::vector<Rgb8> line_colors, area_colors;
  // Live state of the open page.
  bool dirty = false;            // changed since the last picture was sent
  bool live = false;             // a picture was sent before the end of the page
  double last_sent = 0;          // seconds on the monotonic clock (or the page's opening)
  std::uint64_t shown_look = 0;  // a hash of the pixels of the picture shown
  bool have_shown = false;       // of the page, shown whole
  unsigned image_id = 0;         // the picture's number, for formats that name it
  std::string buffer;            // the escape sequences being written
  std::string picture;           // the picture's own sequence, within them
  OpenPath open;                 // the path still being drawn, once the page is watched
  // The sender thread and what it shares with the drawing: the canvas,
  // the state above and the output are used under `lock`.
  std::mutex lock;
  std::unique_ptr<TerminalSender> sender;
  bool sender_gone = false;  // in a child of fork: `sender` has no thread
  bool stopping = false;
  // What stopped the sender painting a picture (no memory on a painting
  // thread): the next call of the drawing thread rethrows it.
  std::exception_ptr sender_error;
  bool watching = false;                // the open page has been flushed
  std::atomic<bool> shows_open{false};  // `watching`, read without the lock
  unsigned long drawings = 0;           // drawing operations so far
  unsigned long drawings_seen = 0;      // as many when the sender last looked
  ForkWatch fork_watch;                 // last: it stops watching before the rest goes
};

// The size rules above, for the terminal on `out`.
void terminal_picture_size(const vx_plotter_params *params, std::FILE *out, int *width, int *height,
                           int *cell_height);

TerminalDev *terminal_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params,
                             PictureWriter writer, const char *terminator);
// The drawn colours, those of lines and text first.
std::vector<Rgb8> terminal_drawn_colors(const TerminalDev *d);

void terminal_page_size(void *dev, double *width, double *height);
void terminal_begin_page(void *dev, const PageSetup &page);
void terminal_end_page(void *dev);
void terminal_erase(void *dev, Color16 background);
void terminal_paint_path(void *dev, const Path &path, const PaintStyle &style);
void terminal_paint_markers(void *dev, std::span<const Path> shapes, const PaintStyle &style);
void terminal_draw_text(void *dev, const TextRun &run);
void terminal_flush(void *dev);
int terminal_finish(void *dev);
void terminal_destroy(void *dev);
bool terminal_failed(const void *dev);
bool terminal_wants_open_path(const void *dev);
void terminal_open_path(void *dev, const Path &path, const PaintStyle &style);

// The operations of a terminal picture format: the shared canvas and live
// drawing, with the format's own device.
constexpr DriverOps terminal_driver(void *(*create)(std::FILE *, std::FILE *,
                                                    const vx_plotter_params *)) {
  return {.features = raster_features | feature_multiple_pages,
          .default_line_width = 1.0,
          .page_size = raster_page_size,
          .create = create,
          .begin_page = terminal_begin_page,
          .end_page = terminal_end_page,
          .erase = terminal_erase,
          .paint_path = terminal_paint_path,
          .paint_markers = terminal_paint_markers,
          .draw_text = terminal_draw_text,
          .flush = terminal_flush,
          .finish = terminal_finish,
          .destroy = terminal_destroy,
          .device_page_size = terminal_page_size,
          .failed = terminal_failed,
          .has_font = bitmap_has_font,
          .wants_open_path = terminal_wants_open_path,
          .open_path = terminal_open_path};
}

// The picture encodings, for the formats' files and their tests.
// A DEC sixel image of an indexed picture, in the 1:1 aspect, with
// run-length encoding. Pixels of colour `transparent` (or none, -1) are
// left unset, so that the terminal shows what is behind them.
void sixel_encode(std::string &out, int width, int height, const IndexedImage &image,
                  int transparent = -1);
// Standard base64 with padding.
void base64_append(std::string &out, const std::uint8_t *data, std::size_t size);
// A PNG sent by the kitty graphics protocol: APC G commands whose payloads
// are the base64 of the PNG in chunks of at most 4096 bytes. `keys` go in
// the first command; the chunk key m follows in every command.
void kitty_frame(std::string &out, const std::vector<std::uint8_t> &png, const std::string &keys);

}  // namespace vx

#endif
