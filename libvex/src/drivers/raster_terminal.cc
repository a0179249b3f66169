#include "raster_terminal.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <new>
#include <system_error>

#include "../params.h"

namespace vx {

namespace {

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void sleep_for(double seconds) {
  if (!(seconds > 0)) return;
  timespec t{};
  t.tv_sec = static_cast<time_t>(seconds);
  t.tv_nsec = static_cast<long>((seconds - static_cast<double>(t.tv_sec)) * 1e9);
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

constexpr double live_interval = 1.0 / live_updates_per_second;

bool size_given(const vx_plotter_params *params) {
  for (const auto &[name, value] : params->values)
    if (name == "BITMAPSIZE") return true;
  return false;
}

Rgb8 rgb8(Color16 c) {
  return Rgb8{static_cast<std::uint8_t>(c.r >> 8), static_cast<std::uint8_t>(c.g >> 8),
              static_cast<std::uint8_t>(c.b >> 8)};
}

// The colours drawn with, lines and text first: their few pixels are what
// a quantiser would lose, while a filled area keeps its colour by its
// weight alone. The palette keeps at most half its entries for them.
void note_color(TerminalDev *d, Color16 c, bool line) {
  std::vector<Rgb8> &list = line ? d->line_colors : d->area_colors;
  const Rgb8 k = rgb8(c);
  if (list.size() < 256 && std::find(list.begin(), list.end(), k) == list.end())
    list.push_back(k);
}

// A number for this plotter's pictures that another run is unlikely to
// have used, so that a new picture never replaces an older run's.
unsigned first_image_id() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  const unsigned mix = static_cast<unsigned>(getpid()) * 2654435761u ^
                       static_cast<unsigned>(t.tv_nsec) ^ static_cast<unsigned>(t.tv_sec) << 12;
  return (mix & 0x3fffffffu) | 1u;
}

void send(TerminalDev *d, bool live, bool final) {
  std::string &out = d->buffer;
  out.clear();
  if (live && !d->live) {
    // Room below the cursor, so that the picture does not scroll the screen
    // and the saved position stays where the picture begins.
    const int cell = d->cell_height > 0 ? d->cell_height : assumed_cell_height;
    const int rows = (d->bitmap.height + cell - 1) / cell + 1;
    out.append(static_cast<std::size_t>(rows), '\n');
    out += "\033[" + std::to_string(rows) + "A\0337";
    d->live = true;
  } else if (d->live) {
    out += "\0338";
  }
  if (!d->write_picture(d, out, d->live, final)) d->bitmap.failed = true;
  // Below the last picture of the page, at the start of a line.
  if (final) out += "\r\n";
  std::FILE *f = d->bitmap.out;
  if (std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fflush(f) != 0)
    d->bitmap.failed = true;
  d->last_sent = now();
  d->dirty = false;
}

}  // namespace

void terminal_picture_size(const vx_plotter_params *params, std::FILE *out, int *width,
                           int *height, int *cell_height) {
  bitmap_size(params, width, height);
  *cell_height = 0;
  const int fd = out != nullptr ? fileno(out) : -1;
  winsize ws{};
  if (fd < 0 || !isatty(fd) || ioctl(fd, TIOCGWINSZ, &ws) != 0) return;
  if (ws.ws_row > 0 && ws.ws_ypixel > 0) *cell_height = ws.ws_ypixel / ws.ws_row;
  if (size_given(params) || ws.ws_xpixel == 0 || ws.ws_ypixel == 0) return;
  const int side = std::min<int>(ws.ws_xpixel, ws.ws_ypixel - 2 * *cell_height);
  if (side >= 16) *width = *height = std::min(side, largest_bitmap_side);
}

namespace {

// Once a page has been flushed, shows it whenever the program has stopped
// drawing for a whole interval (it waits for its input, or computes) and
// the picture has changed since it was last sent. While the program keeps
// drawing it sends nothing: its next flush or the end of the page will.
void sender_loop(TerminalDev *d) {
  std::unique_lock<std::mutex> hold(d->lock);
  while (!d->stopping) {
    if (!d->watching) {
      d->wake.wait(hold);
      continue;
    }
    const double wait = d->last_sent + live_interval - now();
    if (wait > 0) {
      d->wake.wait_for(hold, std::chrono::duration<double>(wait));
      continue;
    }
    if (d->drawings == d->drawings_seen && d->dirty && d->bitmap.canvas.cr != nullptr)
      send(d, true, false);
    d->drawings_seen = d->drawings;
    d->wake.wait_for(hold, std::chrono::duration<double>(live_interval));
  }
}

}  // namespace

TerminalDev *terminal_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params,
                             PictureWriter writer) {
  auto *d = new (std::nothrow) TerminalDev;
  if (d == nullptr) return nullptr;
  bitmap_init(d->bitmap, out, err, params, true);
  d->write_picture = writer;
  terminal_picture_size(params, out, &d->bitmap.width, &d->bitmap.height, &d->cell_height);
  d->image_id = first_image_id();
  return d;
}

std::vector<Rgb8> terminal_drawn_colors(const TerminalDev *d) {
  std::vector<Rgb8> keys = d->line_colors;
  keys.insert(keys.end(), d->area_colors.begin(), d->area_colors.end());
  return keys;
}

void terminal_page_size(void *dev, double *width, double *height) {
  auto *d = static_cast<TerminalDev *>(dev);
  *width = d->bitmap.width;
  *height = d->bitmap.height;
}

void terminal_begin_page(void *dev, const PageSetup &page) {
  auto *d = static_cast<TerminalDev *>(dev);
  std::lock_guard<std::mutex> hold(d->lock);
  bitmap_begin_page(&d->bitmap, page);
  d->line_colors.clear();
  d->area_colors.clear();
  note_color(d, page.background, false);
  d->dirty = d->live = d->watching = false;
  d->last_sent = now();
  if (page.number > 1) d->image_id = ((d->image_id + 1) & 0x3fffffffu) | 1u;
}

void terminal_end_page(void *dev) {
  auto *d = static_cast<TerminalDev *>(dev);
  std::unique_lock<std::mutex> hold(d->lock);
  d->watching = false;
  if (d->bitmap.canvas.cr == nullptr) return;
  // The last picture, no sooner than the rate allows after the one before.
  if (d->live) {
    const double wait = d->last_sent + live_interval - now();
    hold.unlock();
    sleep_for(wait);
    hold.lock();
  }
  send(d, d->live, true);
  canvas_close(d->bitmap.canvas);
  ++d->bitmap.pages_ended;
}

void terminal_erase(void *dev, Color16 background) {
  auto *d = static_cast<TerminalDev *>(dev);
  std::lock_guard<std::mutex> hold(d->lock);
  if (d->bitmap.canvas.cr == nullptr) return;
  canvas_clear(d->bitmap.canvas, background);
  note_color(d, background, false);
  d->dirty = true;
  ++d->drawings;
}

void terminal_paint_path(void *dev, const Path &path, const PaintStyle &style) {
  auto *d = static_cast<TerminalDev *>(dev);
  std::lock_guard<std::mutex> hold(d->lock);
  if (d->bitmap.canvas.cr == nullptr) return;
  canvas_paint(d->bitmap.canvas, path, style);
  if (style.fill) note_color(d, style.fill_color, false);
  if (style.stroke) note_color(d, style.pen, true);
  d->dirty = true;
  ++d->drawings;
}

void terminal_draw_text(void *dev, const TextRun &run) {
  auto *d = static_cast<TerminalDev *>(dev);
  std::lock_guard<std::mutex> hold(d->lock);
  if (d->bitmap.canvas.cr == nullptr) return;
  canvas_text(d->bitmap.canvas, run);
  note_color(d, run.color, true);
  d->dirty = true;
  ++d->drawings;
}

void terminal_flush(void *dev) {
  auto *d = static_cast<TerminalDev *>(dev);
  std::lock_guard<std::mutex> hold(d->lock);
  if (d->bitmap.canvas.cr == nullptr || !d->dirty) return;
  d->watching = true;
  d->drawings_seen = d->drawings;
  if (now() - d->last_sent >= live_interval) send(d, true, false);
  if (!d->sender.joinable()) {
    try {
      d->sender = std::thread(sender_loop, d);
    } catch (const std::system_error &) {
      return;  // no thread: updates wait for the next flush
    }
  }
  d->wake.notify_one();
}

int terminal_finish(void *dev) {
  auto *d = static_cast<TerminalDev *>(dev);
  return d->bitmap.failed || std::ferror(d->bitmap.out) ? -1 : 0;
}

void terminal_destroy(void *dev) {
  auto *d = static_cast<TerminalDev *>(dev);
  if (d->sender.joinable()) {
    {
      std::lock_guard<std::mutex> hold(d->lock);
      d->stopping = true;
    }
    d->wake.notify_one();
    d->sender.join();
  }
  canvas_close(d->bitmap.canvas);
  delete d;
}

// The sender thread records a lost write under the lock.
bool terminal_failed(const void *dev) {
  auto *d = const_cast<TerminalDev *>(static_cast<const TerminalDev *>(dev));
  std::lock_guard<std::mutex> hold(d->lock);
  return d->bitmap.failed;
}

}  // namespace vx
