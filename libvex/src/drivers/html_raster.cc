/*
 * Draws scaled copies of paths and text through the png driver into a memory stream and returns
 * the result as an svg image element. The constructor opens the stream, the device and its page;
 * paint and text may follow until finish, after which the device is gone and further calls do
 * nothing.
 */
#include "html_raster.h"

#include <cstdlib>

#include "../params.h"
#include "html_figures.h"
#include "ps_out.h"

namespace vx {

DataRaster::DataRaster(double side, int pixels) : side_(side), k_(pixels / side), pixels_(pixels) {
  mem_ = open_memstream(&bytes_, &size_);
  if (mem_ == nullptr) return;
  vx_plotter_params params;
  params.values = {{"BITMAPSIZE", std::to_string(pixels)}, {"TRANSPARENT_COLOR", "white"}};
  dev_ = driver_png.create(mem_, nullptr, &params);
  if (dev_ == nullptr) return;
  PageSetup page;
  page.width = page.height = pixels;
  page.number = 1;
  page.background = Color16{0xFFFF, 0xFFFF, 0xFFFF};
  driver_png.begin_page(dev_, page);
}

DataRaster::~DataRaster() {
  // The device goes before the stream it writes to, and the buffer, which open_memstream
  // allocates, is freed only after fclose.
  if (dev_ != nullptr) driver_png.destroy(dev_);
  if (mem_ != nullptr) std::fclose(mem_);
  std::free(bytes_);
}

void DataRaster::paint(const Path &path, const PaintStyle &style) {
  if (dev_ == nullptr) return;
  Path p = path;
  for (Point &q : p.pts) q = {q.x * k_, q.y * k_};
  PaintStyle s = style;
  s.line_width *= k_;
  for (double &d : s.dashes) d *= k_;
  s.dash_offset *= k_;
  driver_png.paint_path(dev_, p, s);
}

void DataRaster::text(const TextRun &run) {
  if (dev_ == nullptr) return;
  TextRun r = run;
  r.size *= k_;
  r.width *= k_;
  r.origin = {r.origin.x * k_, r.origin.y * k_};
  r.along_em = {r.along_em.x * k_, r.along_em.y * k_};
  r.across_em = {r.across_em.x * k_, r.across_em.y * k_};
  driver_png.draw_text(dev_, r);
}

std::string DataRaster::finish() {
  if (dev_ == nullptr) return "";
  driver_png.end_page(dev_);
  // The flush brings bytes_ and size_ up to date for a memory stream, so it has to come before
  // they are read.
  const bool written = driver_png.finish(dev_) >= 0 && std::fflush(mem_) == 0;
  driver_png.destroy(dev_);
  dev_ = nullptr;
  if (!written) return "";
  std::string out = "<image x=\"0\" y=\"0\" width=\"";
  OutBuf n;
  n.num(side_);
  const std::string side = n.str();
  out += side + "\" height=\"" + side +
         "\" preserveAspectRatio=\"none\" href=\"data:image/png;base64,";
  append_base64(out, reinterpret_cast<const unsigned char *>(bytes_), size_);
  out += "\"/>\n";
  return out;
}

}  // namespace vx
