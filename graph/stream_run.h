// stream_run.h: graph --stream. The graphs of the page keep what they have
// read (or their rolling windows, stream_store.h), and on a format that can
// show a page again (a screen, a terminal, the metafile) the page is drawn
// afresh at each update: erased, and every stream graph of the page drawn
// again through its figure, autoscaled for what it holds now (limits given
// with -x and -y stay). Updates come at most `updates_per_second` times a
// second, the rate at which the terminal formats send pictures: one is
// drawn when it is due, as the reader is about to read more, or, when the
// input has nothing at hand, once it is due, so that what a slow producer
// wrote last is on the screen within a fifth of a second. A format that
// holds one picture (png, svg, ...) gets only the final one.
//
// While a page is drawn again, the flushes that the drawing makes are held
// back: the one flush at the end shows it whole.
#ifndef GRAPH_STREAM_RUN_H
#define GRAPH_STREAM_RUN_H

#include <memory>
#include <vector>

#include "figure.h"
#include "reader.h"
#include "settings.h"
#include "stream_store.h"

struct Multigrapher;

constexpr int updates_per_second = 5;

struct StreamSettings {
  bool on = false;
  WindowSettings window;
};

// What the page needs of the run: its plotter (made on first use), and the
// settings the graph in progress is drawn with as the options stand.
struct PageHooks {
  Multigrapher *(*plotter)();
  GraphSettings (*settings)();
};

// Whether a format shows a page again when it is drawn again.
bool format_shows_updates(const char *format);

class LivePage {
 public:
  LivePage(bool live, const PageHooks &hooks) : live_(live), hooks_(hooks) {}
  LivePage(const LivePage &) = delete;
  LivePage &operator=(const LivePage &) = delete;

  // Takes the figure of a new graph. `updates`: it is drawn at each
  // update (--stream), not only at its end. `blank_canvas`: it blanks its
  // surroundings when drawn (it is not the first graph of the page).
  void begin_graph(std::unique_ptr<Figure> figure, const StreamSettings &stream, bool blank_canvas);
  Figure *current() const { return graphs_.empty() ? nullptr : graphs_.back().figure.get(); }
  // Reads a file of the graph in progress, updating the page when due.
  void read(Reader *reader);
  // The graph's input has all been read: it is drawn (with the page
  // again, when the page has been drawn before).
  void end_graph();

 private:
  struct Graph {
    std::unique_ptr<Figure> figure;
    std::unique_ptr<StreamStore> store;  // until the graph ends
    bool updates;
    bool blank_canvas;
  };
  static void await_input(void *page, int fd);
  void update();
  void draw_page();
  void draw_one(Graph &graph);

  bool live_;
  PageHooks hooks_;
  std::vector<Graph> graphs_;
  bool page_drawn_ = false;        // graphs of the page have been drawn
  bool current_drawn_ = false;     // the graph in progress, by an update
  unsigned long long filled_ = 0;  // points added to the store when last drawn
  double last_update_ = 0.0;       // monotonic seconds
};

#endif
