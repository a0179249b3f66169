// Feeds arbitrary bytes as a label, in each kind of font, to the text
// layer: parsed, laid out and drawn into a recording sink. The first byte
// picks the font, the justification and the reading of the bytes (Latin-1,
// UTF-8, or the guess). The corpus is replayed by
// tests/unit/libvex.
#include <cstdint>
#include <string>

#include "text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const char *const fonts[] = {"HersheySerif",       "HersheyEUC",  "HersheyCyrillic",
                                      "HersheySerifSymbol", "Times-Roman", "Symbol",
                                      "ZapfDingbats",       "CGTimes",     "Stick",
                                      "NoSuchFont"};
  if (size == 0) return 0;
  unsigned pick = data[0];
  std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  vx::LabelRequest rq;
  rq.font = fonts[pick % 10];
  rq.features =
      (pick & 0x10) ? vx::feature_ps_fonts | vx::feature_pcl_fonts | vx::feature_stick_fonts : 0;
  if (pick & 0x20) rq.features |= vx::feature_unicode_text;
  static const vx::TextEncoding encodings[] = {vx::TextEncoding::automatic,
                                               vx::TextEncoding::latin1, vx::TextEncoding::utf8,
                                               vx::TextEncoding::automatic};
  rq.encoding = encodings[pick >> 6];
  rq.h = "lcr"[pick % 3];
  rq.v = "bxct"[(pick >> 2) % 4];
  rq.size = 12;
  rq.angle = pick;
  vx::LabelSink sink;
  sink.paint = [](void *, const vx::Path &path, const vx::PaintStyle &) {
    std::size_t need = 0;  // every op but close has a point
    for (vx::Seg op : path.ops) need += op != vx::Seg::close;
    if (path.pts.size() < need) __builtin_trap();
  };
  sink.text = [](void *, const vx::TextRun &run) {
    if (run.text.empty() || run.chars.size() != run.text.size()) __builtin_trap();
  };
  double w = vx::draw_label(rq, text.c_str(), sink);
  if (!(w >= 0)) __builtin_trap();
  return 0;
}
