#include "stream_run.h"

#include <poll.h>
#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "output.h"
#include "plotter.h"
#include "vex.h"

namespace {

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

constexpr double update_interval = 1.0 / updates_per_second;

// Waits at most `seconds` for input on `fd`; true when there is some (or
// its end, or an error, which the read will meet).
bool input_within(int fd, double seconds) {
  const double until = now() + seconds;
  for (;;) {
    const double left = until - now();
    pollfd p{fd, POLLIN, 0};
    const int r = poll(&p, 1, left > 0 ? static_cast<int>(std::ceil(left * 1000)) : 0);
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return true;
  }
}

// graph's messages while a stream graph is drawn: the layout of every update
// says what it says of the points at hand (identical limits separated, a
// tick spacing adjusted), and a stream that stays flat would repeat it five
// times a second. Each message is said once in the run: the drawing writes
// to a buffer in place of the standard error, which is then copied out but
// for the lines said before. A drawing that ends the program has its
// messages copied out as it exits.
class OnceSaid {
 public:
  void begin() {
    std::fflush(stderr);
    std::FILE *buffer = open_memstream(&text_, &size_);
    if (buffer == nullptr) return;  // no memory: the messages go out as they come
    saved_ = stderr;
    stderr = buffer;
    if (!exit_hook_) exit_hook_ = std::atexit(at_exit) == 0;
  }
  void end() {
    if (saved_ == nullptr) return;
    std::FILE *buffer = stderr;
    stderr = saved_;
    saved_ = nullptr;
    std::fclose(buffer);
    std::string all(text_, size_);
    std::free(text_);
    text_ = nullptr;
    for (std::size_t at = 0; at < all.size();) {
      std::size_t end = all.find('\n', at);
      end = end == std::string::npos ? all.size() : end + 1;
      std::string line = all.substr(at, end - at);
      if (said_.insert(line).second) std::fputs(line.c_str(), stderr);
      at = end;
    }
  }

 private:
  static void at_exit();
  std::FILE *saved_ = nullptr;
  char *text_ = nullptr;
  std::size_t size_ = 0;
  bool exit_hook_ = false;
  std::set<std::string> said_;
};

OnceSaid once_said;

void OnceSaid::at_exit() { once_said.end(); }

}  // namespace

bool format_shows_updates(const char *format) {
  for (const vx_format_info *f = _vx_get_format_info(); f->name != nullptr; f++)
    if (strcasecmp(f->name, format) == 0)
      return std::strcmp(f->kind, "screen") == 0 || std::strcmp(f->kind, "terminal") == 0 ||
             std::strcmp(f->kind, "metafile") == 0;
  return false;
}

void LivePage::begin_graph(std::unique_ptr<Figure> figure, const StreamSettings &stream,
                           bool blank_canvas) {
  auto store = std::make_unique<StreamStore>(stream.window, figure->reader_axes());
  graphs_.push_back({std::move(figure), std::move(store), stream.on, blank_canvas});
  filled_ = 0;
  current_drawn_ = false;
  last_update_ = now();
}

void LivePage::read(Reader *reader) {
  stream_reader *stream = reader->stream;
  stream->await_input = await_input;
  stream->await_input_arg = this;
  read_file_live(reader, graphs_.back().store.get());
  stream->await_input = nullptr;
  stream->await_input_arg = nullptr;
}

// Before the reader reads more: an update when one is due, or, when the
// input has nothing at hand, as soon as one is due. A format that shows
// only the final picture has nothing to draw, but the windows are trimmed
// at the same times, so that what they keep stays bounded.
void LivePage::await_input(void *arg, int fd) {
  auto *page = static_cast<LivePage *>(arg);
  const Graph &g = page->graphs_.back();
  if (g.store->added() == page->filled_) return;  // nothing new
  const bool drawn = page->live_ && g.updates;
  // Only a span of x leaves points behind that a fill must drop.
  if (!drawn && !g.store->trimmed_by_fill()) return;
  const double wait = page->last_update_ + update_interval - now();
  if (wait > 0 && (!drawn || input_within(fd, wait))) return;
  page->update();
}

void LivePage::update() {
  Graph &g = graphs_.back();
  g.store->fill(&g.figure->points, &g.figure->datasets);
  filled_ = g.store->added();
  if (live_ && g.updates) {
    draw_page();
    current_drawn_ = true;
  }
  last_update_ = now();
}

void LivePage::draw_one(Graph &g) {
  Multigrapher *mg = hooks_.plotter();
  if (g.store) g.figure->follow(hooks_.settings());
  View view = g.figure->autoscaled_view();
  view.blank_canvas = g.blank_canvas;
  // On a format of one picture each graph is drawn once, and says all it
  // says, as without --stream.
  const bool again = live_;
  if (again) once_said.begin();
  g.figure->draw(mg, view);
  if (again) once_said.end();
  page_drawn_ = true;
}

// The page erased and drawn again whole, shown by one flush at the end.
void LivePage::draw_page() {
  Multigrapher *mg = hooks_.plotter();
  if (page_drawn_) vx_erase_r(mg->plotter);
  mg->hold_flushes = true;
  for (Graph &g : graphs_) draw_one(g);
  mg->hold_flushes = false;
  if (vx_flushpl_r(mg->plotter) < 0 && stdout_failed()) exit_output_error();
}

void LivePage::end_graph() {
  Graph &g = graphs_.back();
  g.store->fill(&g.figure->points, &g.figure->datasets);
  // Once an update has drawn the graph the page is drawn again whole;
  // otherwise the graph is drawn as a collected graph is.
  if (current_drawn_)
    draw_page();
  else
    draw_one(g);
  g.store.reset();
  current_drawn_ = false;
  // A format that shows one picture draws each graph once.
  if (!live_) graphs_.pop_back();
}
