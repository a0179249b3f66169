// Thin dashed polylines: the dashes are painted as they are walked, with no
// path of them built.
#include "../../dash_walk.h"
#include "pieces.h"
#include "thin.h"
#include "thinner.h"

namespace vx {

namespace {

// Where the dashes of a thin dashed polyline go: the whole dashes of a
// segment that ThinPieces paints on one set-up of the segment, as they are
// walked; the rest through the thinner, as dash_path would give them to it.
//
// A dash over a vertex is held back while it has at most four edges: the
// thinner draws so short a subpath edge by edge, so its edges on segments
// that ThinPieces takes are painted there and the others given to the
// thinner one by one. A longer one goes to the thinner whole.
struct DashMaskSink {
  ThinPieces &pieces;
  Thinner<MaskSink> &thinner;
  double h;
  Point from{0, 0}, to{0, 0};
  double length = 0;
  bool together = false;  // the segment's whole dashes go to `pieces`

  static constexpr int held_most = 4;
  struct Edge {
    Point to;
    bool painted;  // by `pieces`, else by the thinner
    ThinPieces::Piece piece;
  };
  int held = -1;         // edges of the open subpath held back; -1: none open
  bool spilled = false;  // the open subpath goes to the thinner
  Point held_start{0, 0};
  Edge edges[held_most]{};
  double last_t = 0;  // where the open subpath's last point lies on the segment

  void segment(Point a, Point b, double len) {
    from = a;
    to = b;
    length = len;
    together = len > 0 && thin_pieces_fit(pieces.target(), a.x, h - a.y, b.x, h - b.y);
    if (together) pieces.segment(a.x, h - a.y, b.x, h - b.y, len);
    last_t = 0;  // an open subpath goes on from the segment's start
  }
  [[gnu::always_inline]] void dash(double d0, double d1) {
    if (held >= 0) [[unlikely]]
      end_open();
    if (together && d1 - d0 >= thin_piece_shortest && !pieces.crisp(d1 - d0)) [[likely]] {
      pieces.piece(d0, d1);
      return;
    }
    other_dash(d0, d1);
  }
  [[gnu::noinline]] void other_dash(double d0, double d1) {
    auto at = [this](double t) {
      return Point{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
    };
    thin_edge(at(length > 0 ? d0 / length : 0), at(length > 0 ? d1 / length : 1));
  }
  void thin_edge(Point a, Point b) {
    thinner.move(a.x, h - a.y);
    thinner.line(b.x, h - b.y);
  }
  void move_to(Point p, double t) {
    end_open();
    held = 0;
    spilled = false;
    held_start = p;
    last_t = t;
  }
  void line_to(Point p, double t) {
    if (spilled) {
      thinner.line(p.x, h - p.y);
      return;
    }
    if (held == held_most) {
      thinner.move(held_start.x, h - held_start.y);
      for (const Edge &e : edges) thinner.line(e.to.x, h - e.to.y);
      thinner.line(p.x, h - p.y);
      spilled = true;
      return;
    }
    Edge &e = edges[held++];
    e.to = p;
    const double piece = (t - last_t) * length;
    e.painted = together && piece >= thin_piece_shortest && !pieces.crisp(piece);
    if (e.painted) e.piece = pieces.prepare(last_t, t);
    last_t = t;
  }
  // Draws the open subpath held back, if any.
  void end_open() {
    if (held < 0) return;
    if (!spilled) {
      for (int i = 0; i < held; ++i) {
        if (edges[i].painted)
          pieces.paint(edges[i].piece);
        else
          thin_edge(i == 0 ? held_start : edges[i - 1].to, edges[i].to);
      }
    }
    held = -1;
  }
};

}  // namespace

bool mask_thin_dashed(const PixelTarget &t, CoverageMask &m, const Path &path,
                      const PaintStyle &style, double height) {
  MaskSink sink{t, m};
  Thinner<MaskSink> thinner(sink);
  ThinPieces pieces(t, m);
  DashMaskSink dashes{pieces, thinner, height};
  if (!walk_dashes(path, style.dashes, style.dash_offset, dashes)) return false;
  dashes.end_open();
  thinner.flush();
  return true;
}

}  // namespace vx
