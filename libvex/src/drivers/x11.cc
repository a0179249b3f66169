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
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <time.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "../plotter.h"  // report_name
#include "../printable.h"
#include "raster_bitmap.h"
#include "raster_open_path.h"

namespace vx {

namespace {

constexpr double live_shows_per_second = 5;

struct XDev {
  BitmapDev bitmap;  // the canvas, drawn as for a bitmap file
  Display *display = nullptr;
  Window window = 0;
  Atom delete_window = 0;
  cairo_surface_t *window_surface = nullptr;
  bool shown = false;  // a page has been shown: the viewer keeps it
  bool handed_over = false;  // the viewer owns the connection now
  OpenPath open;             // the path still being drawn
  double last_shown = 0;     // when the window was last shown, monotonic seconds
  bool redrawing = false;    // erased since the last flush: nothing is shown till then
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
  if (d->bitmap.canvas.surface == nullptr || d->window_surface == nullptr) return;
  canvas_settle(d->bitmap.canvas);
  Canvas &shown = open_path_over(d->open, d->bitmap.canvas);
  cairo_t *cr = cairo_create(d->window_surface);
  cairo_set_source_surface(cr, shown.surface, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(d->window_surface);
  XFlush(d->display);
  d->shown = true;
  d->last_shown = now();
}

// Repaints on exposure; true when the user asked to close the window.
bool handle_events(XDev *d, bool wait) {
  while (wait || XPending(d->display) > 0) {
    XEvent ev;
    XNextEvent(d->display, &ev);
    switch (ev.type) {
      case Expose:
        if (ev.xexpose.count == 0) show(d);
        break;
      case KeyPress:
      case ButtonPress:
        return true;
      case ClientMessage:
        if (static_cast<Atom>(ev.xclient.data.l[0]) == d->delete_window) return true;
        break;
      default:
        break;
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
  XSelectInput(dpy, d->window, ExposureMask | KeyPressMask | ButtonPressMask);
  XMapWindow(dpy, d->window);
  d->window_surface =
      cairo_xlib_surface_create(dpy, d->window, DefaultVisual(dpy, screen), w, h);
  XFlush(dpy);
}

void x_begin_page(void *dev, const PageSetup &page) {
  auto *d = static_cast<XDev *>(dev);
  open_path_end(d->open);
  bitmap_begin_page(&d->bitmap, page);
  ensure_window(d);
  show(d);
}

void x_end_page(void *dev) {
  auto *d = static_cast<XDev *>(dev);
  open_path_end(d->open);
  open_path_close(d->open);
  show(d);
  handle_events(d, false);
}

void x_erase(void *dev, Color16 background) {
  auto *d = static_cast<XDev *>(dev);
  open_path_end(d->open);
  bitmap_erase(&d->bitmap, background);
  // A new picture begins: the window shows it once it is flushed, rather
  // than half drawn.
  d->redrawing = true;
}

void x_paint_path(void *dev, const Path &path, const PaintStyle &style) {
  auto *d = static_cast<XDev *>(dev);
  open_path_end(d->open);  // it has ended: painting comes after it
  bitmap_paint_path(&d->bitmap, path, style);
}

void x_draw_text(void *dev, const TextRun &run) {
  auto *d = static_cast<XDev *>(dev);
  open_path_end(d->open);
  bitmap_draw_text(&d->bitmap, run);
}

// Once the window shows the page, the open path is shown as it grows.
bool x_wants_open_path(const void *dev) {
  const auto *d = static_cast<const XDev *>(dev);
  return d->shown && !d->redrawing;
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
  d->redrawing = false;
  show(d);
  handle_events(d, false);
}

// The viewer: a grandchild of the program, so that init reaps it.
void hand_over_to_viewer(XDev *d) {
  XFlush(d->display);
  const pid_t child = fork();
  if (child < 0) return;  // no viewer: the window closes with the program
  if (child == 0) {
    if (fork() != 0) _exit(0);
    setsid();
    // The viewer must not hold the program's pipes open.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    handle_events(d, true);
    _exit(0);
  }
  int status;
  waitpid(child, &status, 0);
  d->handed_over = true;
}

int x_finish(void *dev) {
  auto *d = static_cast<XDev *>(dev);
  if (d->window != 0 && d->shown) hand_over_to_viewer(d);
  return d->bitmap.failed ? -1 : 0;
}

void x_destroy(void *dev) {
  auto *d = static_cast<XDev *>(dev);
  unwatch_display(d);
  open_path_close(d->open);
  canvas_close(d->bitmap.canvas);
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
    .features = raster_features & ~feature_multiple_pages,
    .default_line_width = 1.0,
    .page_size = raster_page_size,
    .create = x_create,
    .begin_page = x_begin_page,
    .end_page = x_end_page,
    .erase = x_erase,
    .paint_path = x_paint_path,
    .draw_text = x_draw_text,
    .flush = x_flush,
    .finish = x_finish,
    .destroy = x_destroy,
    .failed = [](const void *dev) { return static_cast<const XDev *>(dev)->bitmap.failed; },
    .has_font = bitmap_has_font,
    .wants_open_path = x_wants_open_path,
    .open_path = x_open_path,
};
VX_CHECK_DRIVER(driver_x);

}  // namespace vx
