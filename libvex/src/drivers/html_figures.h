// The figures of an "html" page as the page's script reads them: one JSON
// record per figure (frame, axes, fonts, the paint of each series), and
// the points of every series as 32-bit floats (64-bit ones where those do
// not hold them), byte-planed, deflated and written in base64.
#ifndef VEX_DRIVERS_HTML_FIGURES_H
#define VEX_DRIVERS_HTML_FIGURES_H

#include <cstddef>
#include <string>
#include <vector>

#include "figure.h"
#include "ps_out.h"

namespace vx {

// Appends the base64 form of n bytes.
void append_base64(std::string &out, const unsigned char *bytes, std::size_t n);

class HtmlFigures {
 public:
  // A figure begins; `side` is the page's side (the picture's y runs down).
  void begin(const FigureFrame &frame, double side);
  void add_series(const FigureSeries &series);
  // An axis ('x' or 'y') of the figure in progress is a time axis in a
  // zone ("" for UTC).
  void set_time_axis(int axis, const std::string &zone);
  // The numbers of the series of the figure in progress that bear the
  // label, separated by spaces.
  std::string series_labelled(const std::string &label) const;
  void clear();
  bool empty() const { return figures_.empty(); }
  std::size_t points() const { return points_; }

  // The records as a JSON array.
  void write_json(OutBuf &o) const;
  // The bytes each value is written in: 4 (a 32-bit float), or 8 when a
  // value does not fit.
  int value_bytes() const;
  // The values in base64; false when they could not be compressed.
  bool write_data(OutBuf &o) const;

 private:
  struct Figure {
    std::string frame;                // JSON members of the frame
    std::vector<std::string> series;  // JSON object of each series
    std::vector<std::string> labels;  // of each series
    double x0 = 0, y0 = 0;            // subtracted from the values stored
    bool x_time = false, y_time = false;
    std::string x_zone, y_zone;  // of time axes; empty: UTC
  };
  std::vector<Figure> figures_;
  std::vector<double> values_;  // from the first limits: x - x0, y - y0
  std::size_t points_ = 0;
};

}  // namespace vx

#endif
