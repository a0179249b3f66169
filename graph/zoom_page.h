// zoom_page.h: the page of a window that the user zooms and pans (the X
// format). Its graphs are kept, with their points, as they are drawn; once
// the input has ended the window goes to a viewer process of graph's own,
// which draws the page again through each graph's figure for every view
// the user asks for, ticked afresh, until the window is closed. The
// program itself ends at once, as it does with a window that only shows.
#ifndef GRAPH_ZOOM_PAGE_H
#define GRAPH_ZOOM_PAGE_H

#include <memory>
#include <vector>

#include "figure.h"

struct Multigrapher;
struct vx_event;

class ZoomPage {
 public:
  // The next graph of the page, drawn as `blank_canvas` says; a figure the
  // page keeps, or one kept elsewhere for as long as the page (--stream's).
  void own(std::unique_ptr<Figure> figure, bool blank_canvas);
  void borrow(Figure *figure, bool blank_canvas);

  // Hands the window to the viewer and returns in the program; the viewer
  // never returns. With no viewer (a format without events, or no process
  // to be had) it returns at once, and the window shows the page as drawn.
  void view(Multigrapher *mg);

  // The view asked for taken by its graph: false for a figure not of the page.
  bool take(const vx_event &event);
  // The page erased and drawn again whole, shown by one flush.
  void redraw(Multigrapher *mg);

 private:
  struct Graph {
    Figure *figure;
    bool blank_canvas;
  };
  std::vector<std::unique_ptr<Figure>> owned_;
  // Each describes one figure to the plotter, in this order, so that a
  // figure's number on the page is the graph's.
  std::vector<Graph> graphs_;
};

#endif
