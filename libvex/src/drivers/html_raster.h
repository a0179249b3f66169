// The static picture of a large figure's data in an "html" page: what the
// data part draws goes to an image (the "png" format's drawing, white
// left transparent) instead of svg elements, so that the page shows the
// data with scripts off without growing by tens of bytes a point.
#ifndef VEX_DRIVERS_HTML_RASTER_H
#define VEX_DRIVERS_HTML_RASTER_H

#include <cstdio>
#include <string>

#include "driver.h"

namespace vx {

class DataRaster {
 public:
  // An image of `pixels` square over a page of side `side` (device units).
  DataRaster(double side, int pixels);
  ~DataRaster();
  DataRaster(const DataRaster &) = delete;
  DataRaster &operator=(const DataRaster &) = delete;

  bool ok() const { return dev_ != nullptr; }
  void paint(const Path &path, const PaintStyle &style);
  void text(const TextRun &run);
  // The image as an svg element over the whole page; empty on failure.
  std::string finish();

 private:
  double side_, k_;
  int pixels_;
  char *bytes_ = nullptr;
  std::size_t size_ = 0;
  std::FILE *mem_ = nullptr;
  void *dev_ = nullptr;
};

}  // namespace vx

#endif
