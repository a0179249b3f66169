#include "terminal.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <new>
#include <system_error>
#include <utility>

#include "../../params.h"
#include "../terminal_signals.h"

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
  if (list.size() < 256 && std::find(list.begin(), list.end(), k) == list.end()) list.push_back(k);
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

// A hash of the picture's pixels, to tell whether it is the one shown.
std::uint64_t look_of(Canvas &c) {
  const PixelLease pixels = c.pixels();
  std::uint64_t h = 14695981039346656037ull;
  for (int y = 0; y < pixels.height(); ++y) {
    const std::uint32_t *row = pixels.row(y);
    for (int x = 0; x < pixels.width(); ++x) h = (h ^ (row[x] & 0xffffffu)) * 1099511628211ull;
  }
  return h;
}

// Text rows the picture covers, by the cell height.
int picture_rows(const TerminalDev *d) {
  const int cell = d->cell_height > 0 ? d->cell_height : assumed_cell_height;
  return (d->bitmap.height + cell - 1) / cell;
}

// The synchronized-update mode (DEC private mode 2026): a terminal that has
// it shows nothing of what comes between the two until the second, so that
// a picture is never seen half drawn; others ignore both.
constexpr char sync_begin[] = "\033[?2026h";
constexpr char sync_end[] = "\033[?2026l";

// The picture, in synchronized-update mode, and the cursor moves around it:
// the moves outside a multiplexer's passthrough, for it to follow.
void assemble(TerminalDev *d, std::string &out, const std::string &before,
              const std::string &picture, const char *after) {
  out.clear();
  if (d->multiplexer == Multiplexer::none) {
    out.reserve(before.size() + picture.size() + 32);
    out += sync_begin;
    out += before;
    out += picture;
    out += sync_end;
    out += after;
    return;
  }
  std::string inner;
  inner.reserve(picture.size() + 16);
  inner += sync_begin;
  inner += picture;
  inner += sync_end;
  out += before;
  append_passed_through(out, d->multiplexer, inner);
  out += after;
}

void send(TerminalDev *d, bool live, bool final) {
  Canvas &shown = open_path_over(d->open, d->bitmap.canvas);
  const std::uint64_t look = look_of(shown);
  const bool same = d->live && d->have_shown && look == d->shown_look;
  d->dirty = false;
  if (same && !final) return;  // on the screen already
  std::string &out = d->buffer;
  // Below the last picture of the page, at the start of a line.
  const char *after = final ? "\r\n" : "";
  if (same) {
    // The last picture is the one shown: the cursor goes below it, where
    // sending it again would leave it.
    out = "\0338";
    if (picture_rows(d) > 1) out += "\033[" + std::to_string(picture_rows(d) - 1) + "B";
    out += after;
  } else {
    std::string before;
    if (live && !d->live) {
      // Room below the cursor, so that the picture does not scroll the
      // screen and the saved position stays where the picture begins.
      const int rows = picture_rows(d) + 1;
      before.append(static_cast<std::size_t>(rows), '\n');
      before += "\033[" + std::to_string(rows) + "A\0337";
      d->live = true;
    } else if (d->live) {
      before = "\0338";
    }
    std::string &picture = d->picture;
    picture.clear();
    if (!d->write_picture(d, shown, picture, d->live, final)) d->bitmap.failed = true;
    assemble(d, out, before, picture, after);
  }
  PictureWrite wrote = write_guarded(d->bitmap.out, out, d->cut_end);
  // A signal cut the picture and the program went on: a live page sends
  // it whole in its place, the last one at once, others with the next
  // update.
  if (wrote == PictureWrite::cut && final && d->live)
    wrote = write_guarded(d->bitmap.out, out, d->cut_end);
  switch (wrote) {
    case PictureWrite::written:
      d->shown_look = look;
      d->have_shown = true;
      break;
    case PictureWrite::cut:
      d->have_shown = false;
      d->dirty = true;
      break;
    case PictureWrite::failed: d->bitmap.failed = true; break;
  }
  d->last_sent = now();
}

}  // namespace

void terminal_picture_size(const vx_plotter_params *params, std::FILE *out, int *width, int *height,
                           int *cell_height) {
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
void sender_loop(TerminalDev *d, TerminalSender *s) {
  std::unique_lock<std::mutex> hold(d->lock);
  s->started = true;
  s->started_cv.notify_all();
  while (!d->stopping) {
    if (!d->watching) {
      s->wake.wait(hold);
      continue;
    }
    const double wait = d->last_sent + live_interval - now();
    if (wait > 0) {
      s->wake.wait_for(hold, std::chrono::duration<double>(wait));
      continue;
    }
    if (d->drawings == d->drawings_seen && d->dirty && d->bitmap.canvas.is_open()) {
      try {
        send(d, true, false);
      } catch (...) {
        // A painting thread ran out of memory: the drawing thread's next
        // call fails with it, and nothing more is sent meanwhile.
        d->sender_error = std::current_exception();
        d->dirty = false;
        d->watching = false;
      }
      continue;
    }
    d->drawings_seen = d->drawings;
    s->wake.wait_for(hold, std::chrono::duration<double>(rest_seconds));
  }
}

// In a child of fork the sender's thread is gone: what is left of it is
// kept, and a new sender may start.
void retire_gone_sender(TerminalDev *d) {
  if (!d->sender_gone) return;
  keep_for_good(d->sender.release());
  d->sender_gone = false;
}

// Before a fork the sender has started and is between pictures (it holds
// the lock while it sends), and the lock is held, so that the child finds
// the output whole.
void terminal_rest(void *self) {
  auto *d = static_cast<TerminalDev *>(self);
  std::unique_lock<std::mutex> hold(d->lock);
  if (d->sender && !d->sender_gone) {
    TerminalSender *s = d->sender.get();
    s->started_cv.wait(hold, [s] { return s->started; });
  }
  hold.release();
}
void terminal_resume(void *self) { static_cast<TerminalDev *>(self)->lock.unlock(); }
void terminal_orphan(void *self) {
  auto *d = static_cast<TerminalDev *>(self);
  if (d->sender) d->sender_gone = true;
  d->lock.unlock();
}

constexpr ForkHooks terminal_fork_hooks{terminal_rest, terminal_resume, terminal_orphan, 0};

// The device's lock, taken by each call of the drawing thread, which is
// first handed what stopped the sender, if anything did.
std::unique_lock<std::mutex> take_lock(TerminalDev *d) {
  std::unique_lock<std::mutex> hold(d->lock);
  if (d->sender_error) std::rethrow_exception(std::exchange(d->sender_error, nullptr));
  return hold;
}

// Ends the sender thread (its lock is `hold`, held again on return).
void stop_sender(TerminalDev *d, std::unique_lock<std::mutex> &hold) {
  retire_gone_sender(d);
  if (!d->sender) return;
  d->stopping = true;
  hold.unlock();
  d->sender->wake.notify_one();
  d->sender->thread.join();
  hold.lock();
  d->sender.reset();
  d->stopping = false;
}

}  // namespace

TerminalDev *terminal_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params,
                             PictureWriter writer, const char *terminator) {
  auto *d = new (std::nothrow) TerminalDev;
  if (d == nullptr) return nullptr;
  bitmap_init(d->bitmap, out, err, params, true);
  d->write_picture = writer;
  d->multiplexer = multiplexer_of(out);
  d->cut_end = passed_through_terminator(d->multiplexer, std::string(terminator) + sync_end);
  d->fork_watch.start(&terminal_fork_hooks, d);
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
  const auto hold = take_lock(d);
  bitmap_begin_page(&d->bitmap, page);
  d->line_colors.clear();
  d->area_colors.clear();
  note_color(d, page.background, false);
  d->dirty = d->live = d->watching = d->have_shown = false;
  d->shows_open = false;
  open_path_end(d->open);
  d->last_sent = now();
  if (page.number > 1) d->image_id = ((d->image_id + 1) & 0x3fffffffu) | 1u;
}

// The threads of the page end with it: the sender, and the canvas's
// painting threads.
void terminal_end_page(void *dev) {
  auto *d = static_cast<TerminalDev *>(dev);
  auto hold = take_lock(d);
  d->watching = false;
  d->shows_open = false;
  stop_sender(d, hold);
  open_path_end(d->open);
  open_path_close(d->open);
  if (!d->bitmap.canvas.is_open()) return;
  // The last picture, no sooner than the rate allows after the one before.
  if (d->live) {
    const double wait = d->last_sent + live_interval - now();
    hold.unlock();
    sleep_for(wait);
    hold.lock();
  }
  d->bitmap.canvas.end_page();
  send(d, d->live, true);
  d->bitmap.canvas.close();
  ++d->bitmap.pages_ended;
}

void terminal_erase(void *dev, Color16 background) {
  auto *d = static_cast<TerminalDev *>(dev);
  const auto hold = take_lock(d);
  if (!d->bitmap.canvas.is_open()) return;
  open_path_end(d->open);
  d->bitmap.canvas.clear(background);
  note_color(d, background, false);
  d->dirty = true;
  ++d->drawings;
  // A new picture begins: it is shown once it is flushed, not half drawn.
  d->watching = false;
  d->shows_open = false;
}

namespace {

// Painting in `style` happened: the picture changed.
void note_painting(TerminalDev *d, const PaintStyle &style) {
  if (style.fill) note_color(d, style.fill_color, false);
  if (style.stroke) note_color(d, style.pen, true);
  d->dirty = true;
  ++d->drawings;
}

}  // namespace

void terminal_paint_path(void *dev, const Path &path, const PaintStyle &style) {
  auto *d = static_cast<TerminalDev *>(dev);
  const auto hold = take_lock(d);
  if (!d->bitmap.canvas.is_open()) return;
  open_path_end(d->open);  // it has ended: painting comes after it
  d->bitmap.canvas.paint(path, style);
  note_painting(d, style);
}

void terminal_paint_markers(void *dev, std::span<const Path> shapes, const PaintStyle &style) {
  auto *d = static_cast<TerminalDev *>(dev);
  const auto hold = take_lock(d);
  if (!d->bitmap.canvas.is_open()) return;
  open_path_end(d->open);
  d->bitmap.canvas.paint_markers(shapes, style);
  note_painting(d, style);
}

void terminal_draw_text(void *dev, const TextRun &run) {
  auto *d = static_cast<TerminalDev *>(dev);
  const auto hold = take_lock(d);
  if (!d->bitmap.canvas.is_open()) return;
  open_path_end(d->open);
  d->bitmap.canvas.text(run);
  note_color(d, run.color, true);
  d->dirty = true;
  ++d->drawings;
}

void terminal_flush(void *dev) {
  auto *d = static_cast<TerminalDev *>(dev);
  const auto hold = take_lock(d);
  if (!d->bitmap.canvas.is_open() || !d->dirty) return;
  d->watching = true;
  d->shows_open = true;
  d->drawings_seen = d->drawings;
  if (now() - d->last_sent >= live_interval) send(d, true, false);
  retire_gone_sender(d);
  if (!d->sender) {
    try {
      auto s = std::make_unique<TerminalSender>();
      s->thread = std::thread(sender_loop, d, s.get());
      d->sender = std::move(s);
    } catch (const std::exception &) {
      return;  // no thread: updates wait for the next flush
    }
  }
  d->sender->wake.notify_one();
}

int terminal_finish(void *dev) {
  auto *d = static_cast<TerminalDev *>(dev);
  const auto hold = take_lock(d);
  return d->bitmap.failed || std::ferror(d->bitmap.out) ? -1 : 0;
}

void terminal_destroy(void *dev) {
  auto *d = static_cast<TerminalDev *>(dev);
  d->fork_watch.end();
  {
    std::unique_lock<std::mutex> hold(d->lock);
    stop_sender(d, hold);
  }
  delete d;
}

bool terminal_wants_open_path(const void *dev) {
  return static_cast<const TerminalDev *>(dev)->shows_open.load(std::memory_order_relaxed);
}

// The open path grew: it is shown as the drawing so far, and counts as
// drawing, so that the sender waits for it to rest.
void terminal_open_path(void *dev, const Path &path, const PaintStyle &style) {
  auto *d = static_cast<TerminalDev *>(dev);
  const auto hold = take_lock(d);
  if (!d->bitmap.canvas.is_open() || !d->watching) return;
  open_path_take(d->open, path, style);
  if (!path.empty()) note_painting(d, style);
}

// The sender thread records a lost write under the lock.
bool terminal_failed(const void *dev) {
  auto *d = const_cast<TerminalDev *>(static_cast<const TerminalDev *>(dev));
  std::lock_guard<std::mutex> hold(d->lock);
  return d->bitmap.failed;
}

}  // namespace vx
