// "X": the plot in a window on the display named by DISPLAY. Drawing goes to
// the raster canvas; a flush or the end of a page shows it in the window, so
// that a program that flushes as data arrives draws live. When the plotter is
// deleted the window is handed to a small viewer process that repaints it
// until the user presses a key or closes it; the program itself exits at
// once, and the viewer is detached so that it leaves no zombie behind.
//
// The path still being drawn is shown too, over a copy of the canvas, as
// it grows: at most `live_shows_per_second` times a second, when it grows,
// so that a line that grows a point at a time is seen as it grows.
//
// A program that reads events (vx_waitevent_r) is handed the user's
// gestures read against the figures described on the page (view_gestures.h),
// and draws the page again for each view; vx_detach_r gives the window to a
// process of the program's own in place of the viewer.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "../../messages.h"
#include "../../printable.h"
#include "../view_gestures.h"
#include "bitmap.h"
#include "open_path.h"

namespace vx {

namespace {

constexpr double live_shows_per_second = 5;

// The gestures: a notch of the wheel zooms by the factor a browser's notch
// of 100 pixels does on an html page, the keys by 0.8 and 1.25, the arrows
// pan by a tenth; two clicks within the time and distance make a double
// click; a box smaller than `least_box` pixels a side is no box.
const double wheel_factor = std::pow(1.0015, 100.0);
constexpr double key_zoom_in = 0.8, key_zoom_out = 1.25, arrow_pan = 0.1;
constexpr unsigned long double_click_ms = 400;
constexpr int double_click_pixels = 4, least_box = 2;

// A drag with the first button, from its press.
struct Drag {
  int figure = -1;   // none
  bool box = false;  // with Shift: zooms to the box when released
  FigureNote start;  // the figure as it was at the press
  Point from, to;    // device units
  bool moved = false;
};

struct XDev {
  BitmapDev bitmap;  // the canvas, drawn as for a bitmap file
  Display *display = nullptr;
  Window window = 0;
  Atom delete_window = 0;
  cairo_surface_t *window_surface = nullptr;
  bool shown = false;        // a page has been shown: the viewer keeps it
  bool handed_over = false;  // the viewer owns the connection now
  OpenPath open;             // the path still being drawn
  double last_shown = 0;     // when the window was last shown, monotonic seconds
  bool redrawing = false;    // erased since the last flush: nothing is shown till then
  // Events (vx_waitevent_r) and the window given away (vx_detach_r).
  FigureViews figures;  // described on the page
  Drag drag;
  int active = -1;      // the figure last used, which keys act on
  Time last_click = 0;  // of the first button, for double clicks
  int last_click_x = 0, last_click_y = 0;
  bool closed = false;      // the user closed the window
  bool given_away = false;  // this process gave the window to another: it shows nothing
  bool viewer = false;      // this process was given the window
};

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Xlib reports errors through handlers that are the process's, not a
// display's: by default it prints them on standard error (and exits). The
// library installs its own once, keeps which display belongs to which
// plotter, and reports an error of one of its displays once, on that
// plotter's error stream; a display that is not the library's goes on to
// the handler that was there before. Xlib is told to lock its own data,
// since plotters may live in several threads.
std::mutex x_displays_lock;
std::vector<XDev *> x_displays;
XErrorHandler earlier_error_handler = nullptr;
XIOErrorHandler earlier_io_error_handler = nullptr;

XDev *dev_of(Display *display) {
  for (XDev *d : x_displays)
    if (d->display == display) return d;
  return nullptr;
}

void report_x_error(XDev *d, const char *what) {
  if (d->bitmap.failed) return;
  d->bitmap.failed = true;
  if (d->bitmap.err != nullptr)
    std::fprintf(d->bitmap.err, "%s: error: the X display reported an error: %s\n", report_name(),
                 what);
}

int on_x_error(Display *display, XErrorEvent *event) {
  {
    std::lock_guard<std::mutex> hold(x_displays_lock);
    if (XDev *d = dev_of(display)) {
      char text[256] = "";
      XGetErrorText(display, event->error_code, text, sizeof text);
      report_x_error(d, text);
      return 0;
    }
  }
  return earlier_error_handler != nullptr ? earlier_error_handler(display, event) : 0;
}

// The connection is lost: Xlib ends the program after this returns.
int on_x_io_error(Display *display) {
  {
    std::lock_guard<std::mutex> hold(x_displays_lock);
    if (XDev *d = dev_of(display)) {
      report_x_error(d, "the connection was lost");
      return 0;
    }
  }
  return earlier_io_error_handler != nullptr ? earlier_io_error_handler(display) : 0;
}

void install_x_handlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    XInitThreads();
    earlier_error_handler = XSetErrorHandler(on_x_error);
    earlier_io_error_handler = XSetIOErrorHandler(on_x_io_error);
  });
}

void watch_display(XDev *d) {
  std::lock_guard<std::mutex> hold(x_displays_lock);
  x_displays.push_back(d);
}

void unwatch_display(XDev *d) {
  std::lock_guard<std::mutex> hold(x_displays_lock);
  for (auto it = x_displays.begin(); it != x_displays.end(); ++it)
    if (*it == d) {
      x_displays.erase(it);
      break;
    }
}

void show(XDev *d) {
  if (d->given_away) return;
  if (!d->bitmap.canvas.is_open() || d->window_surface == nullptr) return;
  Canvas &shown = open_path_over(d->open, d->bitmap.canvas);
  {
    const PixelLease pixels = shown.pixels();
    cairo_t *cr = cairo_create(d->window_surface);
    cairo_set_source_surface(cr, pixels.surface(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  cairo_surface_flush(d->window_surface);
  XFlush(d->display);
  d->shown = true;
  d->last_shown = now();
}

// Repaints on exposure; true when the user asked to close the window.
bool handle_events(XDev *d, bool wait) {
  if (d->given_away) return false;
  while (wait || XPending(d->display) > 0) {
    XEvent ev;
    XNextEvent(d->display, &ev);
    switch (ev.type) {
      case Expose:
        if (ev.xexpose.count == 0) show(d);
        break;
      case KeyPress:
      case ButtonPress: return true;
      case ClientMessage:
        if (static_cast<Atom>(ev.xclient.data.l[0]) == d->delete_window) return true;
        break;
      default: break;
    }
  }
  return false;
}

void *x_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params) {
  install_x_handlers();
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    if (err != nullptr) {
      const char *name = std::getenv("DISPLAY");
      std::fprintf(err, "%s: error: the X display `%s' could not be opened\n", report_name(),
                   printable(name).c_str());
    }
    return nullptr;
  }
  auto *d = new (std::nothrow) XDev;
  if (d == nullptr) {
    XCloseDisplay(display);
    return nullptr;
  }
  bitmap_init(d->bitmap, out, err, params, true);
  d->display = display;
  watch_display(d);
  return d;
}

void ensure_window(XDev *d) {
  if (d->window != 0) return;
  Display *dpy = d->display;
  const int screen = DefaultScreen(dpy);
  const int w = d->bitmap.width, h = d->bitmap.height;
  d->window = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, w, h, 0,
                                  BlackPixel(dpy, screen), WhitePixel(dpy, screen));
  XStoreName(dpy, d->window, "vexkit");
  XSizeHints hints{};
  hints.flags = PMinSize | PMaxSize;
  hints.min_width = hints.max_width = w;
  hints.min_height = hints.max_height = h;
  XSetWMNormalHints(dpy, d->window, &hints);
  d->delete_window = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(dpy, d->window, &d->delete_window, 1);
  XSelectInput(
      dpy, d->window,
      ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask);
  XMapWindow(dpy, d->window);
  d->window_surface = cairo_xlib_surface_create(dpy, d->window, DefaultVisual(dpy, screen), w, h);
  XFlush(dpy);
}

void x_begin_page(void *dev, const PageSetup &page) {
  auto *d = static_cast<XDev *>(dev);
  if (d->given_away) return;
  d->figures.begin_page();
  d->drag = Drag{};
  d->active = -1;
  open_path_end(d->open);
  bitmap_begin_page(&d->bitmap, page);
  ensure_window(d);
  show(d);
}

void x_end_page(void *dev) {
  auto *d = static_cast<XDev *>(dev);
  if (d->given_away) return;
  open_path_end(d->open);
  open_path_close(d->open);
  // The painting threads end with the page, before the window is shown
  // (and long before the viewer is forked); the pixels stay for it.
  d->bitmap.canvas.end_page();
  show(d);
  handle_events(d, false);
}

void x_erase(void *dev, Color16 background) {
  auto *d = static_cast<XDev *>(dev);
  if (d->given_away) return;
  d->figures.erased();
  open_path_end(d->open);
  bitmap_erase(&d->bitmap, background);
  // A new picture begins: the window shows it once it is flushed, rather
  // than half drawn.
  d->redrawing = true;
}

void x_paint_path(void *dev, const Path &path, const PaintStyle &style) {
  auto *d = static_cast<XDev *>(dev);
  if (d->given_away) return;
  open_path_end(d->open);  // it has ended: painting comes after it
  bitmap_paint_path(&d->bitmap, path, style);
}

void x_paint_markers(void *dev, std::span<const Path> shapes, const PaintStyle &style) {
  auto *d = static_cast<XDev *>(dev);
  if (d->given_away) return;
  open_path_end(d->open);
  bitmap_paint_markers(&d->bitmap, shapes, style);
}

void x_draw_text(void *dev, const TextRun &run) {
  auto *d = static_cast<XDev *>(dev);
  if (d->given_away) return;
  open_path_end(d->open);
  bitmap_draw_text(&d->bitmap, run);
}

// Once the window shows the page, the open path is shown as it grows.
bool x_wants_open_path(const void *dev) {
  const auto *d = static_cast<const XDev *>(dev);
  return d->shown && !d->redrawing && !d->given_away;
}

void x_open_path(void *dev, const Path &path, const PaintStyle &style) {
  auto *d = static_cast<XDev *>(dev);
  open_path_take(d->open, path, style);
  if (!path.empty() && now() - d->last_shown >= 1 / live_shows_per_second) {
    show(d);
    handle_events(d, false);
  }
}

void x_flush(void *dev) {
  auto *d = static_cast<XDev *>(dev);
  if (d->given_away) return;
  d->redrawing = false;
  show(d);
  handle_events(d, false);
}

// ---------------------------------------------------------------- events

void x_note_figure(void *dev, const vx_figure &figure, const Affine &to_device) {
  auto *d = static_cast<XDev *>(dev);
  d->figures.note(figure, to_device);
}

// A pixel of the window in device units: its centre, y up.
Point device_point(const XDev *d, int x, int y) { return {x + 0.5, d->bitmap.height - (y + 0.5)}; }

// The window shown again, with the box of a Shift-drag over it.
void show_box(XDev *d) {
  show(d);
  const Drag &g = d->drag;
  if (g.figure < 0 || !g.box || !g.moved || d->window_surface == nullptr) return;
  const double h = d->bitmap.height;
  cairo_t *cr = cairo_create(d->window_surface);
  const double dashes[] = {4.0, 4.0};
  cairo_set_line_width(cr, 1.0);
  cairo_rectangle(cr, std::floor(g.from.x) + 0.5, std::floor(h - g.from.y) + 0.5,
                  std::floor(g.to.x) - std::floor(g.from.x),
                  std::floor(h - g.to.y) - std::floor(h - g.from.y));
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_stroke_preserve(cr);
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_flush(d->window_surface);
  XFlush(d->display);
}

// The figure a key acts on: the one under the pointer, else the one last
// used, else the first.
int key_figure(XDev *d, int x, int y) {
  const int n = d->figures.count();
  if (n == 0) return -1;
  const int under = d->figures.at(device_point(d, x, y));
  if (under >= 0) return under;
  return d->active >= 0 && d->active < n ? d->active : 0;
}

// The Unicode character of a key, or 0.
int key_character(KeySym sym, const char *text, int length) {
  if (sym >= 0x20 && sym <= 0x7E) return static_cast<int>(sym);
  if (sym >= 0xA0 && sym <= 0xFF) return static_cast<int>(sym);
  if ((sym & 0xFF000000UL) == 0x01000000UL) return static_cast<int>(sym & 0x00FFFFFFUL);
  if (length == 1 && static_cast<unsigned char>(text[0]) >= 0x20)
    return static_cast<unsigned char>(text[0]);
  return 0;
}

bool key_event(XDev *d, XKeyEvent &key, vx_event *ev) {
  char text[8] = "";
  KeySym sym = NoSymbol;
  const int length = XLookupString(&key, text, sizeof text, &sym, nullptr);
  if (sym == XK_q || sym == XK_Q || sym == XK_Escape) {
    d->closed = true;
    *ev = vx_event{};
    ev->type = VX_EVENT_CLOSE;
    return true;
  }
  const int f = key_figure(d, key.x, key.y);
  bool bound = true, made = false;
  if (f >= 0) d->active = f;
  switch (sym) {
    case XK_plus:
    case XK_equal:
    case XK_KP_Add: made = f >= 0 && d->figures.zoom(f, key_zoom_in, nullptr, ev); break;
    case XK_minus:
    case XK_KP_Subtract: made = f >= 0 && d->figures.zoom(f, key_zoom_out, nullptr, ev); break;
    case XK_Left:
    case XK_KP_Left: made = f >= 0 && d->figures.pan(f, -arrow_pan, 0, ev); break;
    case XK_Right:
    case XK_KP_Right: made = f >= 0 && d->figures.pan(f, arrow_pan, 0, ev); break;
    case XK_Up:
    case XK_KP_Up: made = f >= 0 && d->figures.pan(f, 0, arrow_pan, ev); break;
    case XK_Down:
    case XK_KP_Down: made = f >= 0 && d->figures.pan(f, 0, -arrow_pan, ev); break;
    case XK_0:
    case XK_KP_0: made = f >= 0 && d->figures.full(f, ev); break;
    default: bound = false; break;
  }
  if (bound) return made;
  const int c = key_character(sym, text, length);
  if (c == 0) return false;
  *ev = vx_event{};
  ev->type = VX_EVENT_KEY;
  ev->key = c;
  return true;
}

bool press_event(XDev *d, const XButtonEvent &b, vx_event *ev) {
  const Point at = device_point(d, b.x, b.y);
  const int f = d->figures.at(at);
  if (b.button == Button4 || b.button == Button5) {
    if (f < 0) return false;
    d->active = f;
    return d->figures.zoom(f, b.button == Button4 ? 1 / wheel_factor : wheel_factor, &at, ev);
  }
  if (b.button != Button1) return false;
  const bool twice = d->last_click != 0 && b.time - d->last_click <= double_click_ms &&
                     std::abs(b.x - d->last_click_x) <= double_click_pixels &&
                     std::abs(b.y - d->last_click_y) <= double_click_pixels;
  d->last_click = twice ? 0 : b.time;
  d->last_click_x = b.x;
  d->last_click_y = b.y;
  d->drag = Drag{};
  if (f < 0) return false;
  d->active = f;
  if (twice) return d->figures.full(f, ev);
  d->drag.figure = f;
  d->drag.box = (b.state & ShiftMask) != 0;
  d->drag.start = d->figures.figure(f);
  d->drag.from = d->drag.to = at;
  return false;
}

bool motion_event(XDev *d, XMotionEvent m, vx_event *ev) {
  Drag &g = d->drag;
  if (g.figure < 0) return false;
  // Only where the pointer is now counts.
  XEvent later;
  while (XCheckTypedWindowEvent(d->display, d->window, MotionNotify, &later)) m = later.xmotion;
  g.to = device_point(d, m.x, m.y);
  g.moved = true;
  if (g.box) {
    show_box(d);
    return false;
  }
  if (!FigureViews::drag(g.figure, g.start, g.from, g.to, ev)) return false;
  ev->dragging = 1;
  return true;
}

bool release_event(XDev *d, const XButtonEvent &b, vx_event *ev) {
  if (b.button != Button1 || d->drag.figure < 0) return false;
  Drag g = d->drag;
  d->drag = Drag{};
  if (!g.moved) return false;
  g.to = device_point(d, b.x, b.y);
  if (!g.box) return FigureViews::drag(g.figure, g.start, g.from, g.to, ev);
  show(d);
  if (std::fabs(g.to.x - g.from.x) < least_box || std::fabs(g.to.y - g.from.y) < least_box)
    return false;
  return d->figures.box(g.figure, g.from, g.to, ev);
}

// One event of the window; true when it makes one for the program.
bool translate(XDev *d, XEvent &xe, vx_event *ev) {
  switch (xe.type) {
    case Expose:
      if (xe.xexpose.count == 0) show_box(d);
      return false;
    case ClientMessage:
      if (static_cast<Atom>(xe.xclient.data.l[0]) != d->delete_window) return false;
      d->closed = true;
      *ev = vx_event{};
      ev->type = VX_EVENT_CLOSE;
      return true;
    case KeyPress: return key_event(d, xe.xkey, ev);
    case ButtonPress: return press_event(d, xe.xbutton, ev);
    case MotionNotify: return motion_event(d, xe.xmotion, ev);
    case ButtonRelease: return release_event(d, xe.xbutton, ev);
    default: return false;
  }
}

int x_wait_event(void *dev, vx_event *ev, double timeout) {
  auto *d = static_cast<XDev *>(dev);
  if (d->given_away || d->window == 0 || d->bitmap.failed) return -1;
  if (d->closed) {
    *ev = vx_event{};
    ev->type = VX_EVENT_CLOSE;
    return 1;
  }
  d->figures.fix_full_views();
  const double until = timeout < 0 ? 0 : now() + timeout;
  for (;;) {
    while (XPending(d->display) > 0) {
      XEvent xe;
      XNextEvent(d->display, &xe);
      if (translate(d, xe, ev)) return 1;
      if (d->bitmap.failed) return -1;
    }
    int wait_ms = -1;
    if (timeout >= 0) {
      const double left = until - now();
      if (left <= 0) return 0;
      wait_ms = static_cast<int>(std::ceil(left * 1000));
    }
    pollfd p{ConnectionNumber(d->display), POLLIN, 0};
    if (poll(&p, 1, wait_ms) < 0 && errno != EINTR) return -1;
  }
}

// Forks a grandchild of the program, so that init reaps it, in a session of
// its own and with /dev/null for its standard files: it must not hold the
// program's pipes open. 0 in the grandchild; 1 in the program once the
// child between them has ended; -1 when a fork failed.
int fork_grandchild(XDev *d) {
  XFlush(d->display);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    setsid();
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      if (null > 2) close(null);
    }
    return 0;
  }
  int status = 0;
  if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return 1;
}

// The window goes to a grandchild, as to the viewer, which returns to the
// caller in place of viewing.
int x_detach(void *dev) {
  auto *d = static_cast<XDev *>(dev);
  if (d->given_away || d->viewer || d->window == 0 || !d->shown || d->bitmap.failed) return -1;
  // No painting thread may live across the fork.
  d->bitmap.canvas.end_page();
  std::fflush(nullptr);
  const int forked = fork_grandchild(d);
  if (forked == 0) {
    d->viewer = true;
    return 0;
  }
  if (forked < 0) return -1;
  d->given_away = true;
  d->handed_over = true;
  return 1;
}

// The viewer; without one the window closes with the program.
void hand_over_to_viewer(XDev *d) {
  const int forked = fork_grandchild(d);
  if (forked == 0) {
    handle_events(d, true);
    _exit(0);
  }
  if (forked > 0) d->handed_over = true;
}

int x_finish(void *dev) {
  auto *d = static_cast<XDev *>(dev);
  // A process that was given the window ends it with itself.
  if (d->window != 0 && d->shown && !d->given_away && !d->viewer) hand_over_to_viewer(d);
  return d->bitmap.failed ? -1 : 0;
}

void x_destroy(void *dev) {
  auto *d = static_cast<XDev *>(dev);
  unwatch_display(d);
  open_path_close(d->open);
  d->bitmap.canvas.close();
  // Once the viewer holds the connection this process must send nothing on
  // it: the window and the connection go with the program's exit.
  if (!d->handed_over) {
    if (d->window_surface != nullptr) cairo_surface_destroy(d->window_surface);
    XCloseDisplay(d->display);
  }
  delete d;
}

}  // namespace

extern constexpr DriverOps driver_x = {
    .features = (raster_features & ~feature_multiple_pages) | feature_events,
    .default_line_width = 1.0,
    .page_size = raster_page_size,
    .create = x_create,
    .begin_page = x_begin_page,
    .end_page = x_end_page,
    .erase = x_erase,
    .paint_path = x_paint_path,
    .paint_markers = x_paint_markers,
    .draw_text = x_draw_text,
    .flush = x_flush,
    .finish = x_finish,
    .destroy = x_destroy,
    .failed = [](const void *dev) { return static_cast<const XDev *>(dev)->bitmap.failed; },
    .has_font = bitmap_has_font,
    .wants_open_path = x_wants_open_path,
    .open_path = x_open_path,
    .note_figure = x_note_figure,
    .wait_event = x_wait_event,
    .detach = x_detach,
};
VX_CHECK_DRIVER(driver_x);

}  // namespace vx
