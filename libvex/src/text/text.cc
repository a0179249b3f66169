// Label widths and font metrics, from the layout.
#include "text.h"

#include "hershey.h"
#include "metrics.h"

namespace vx {

double text_width_em(const char *font_name, const char *text, TextEncoding encoding) {
  if (text == nullptr || *text == '\0') return 0;
  // Passing false for keep_glyphs has the layout work out the width without storing placed glyphs.
  return layout_label(font_name, text, encoding, false).width;
}

void label_font_metrics(const char *font, double *cap_height, double *descent) {
  NativeFont nf;
  // A stroke font wins over a native one of the same name. The order matters: nf.metrics is read
  // only once the lookup has filled nf.
  if (hershey_font_index(font) < 0 && find_native_font(font, &nf) && nf.metrics) {
    *cap_height = nf.metrics->cap_height / 1000.0;
    *descent = nf.metrics->descent / 1000.0;
  } else {
    *cap_height = hershey_cap_height;
    *descent = hershey_descent;
  }
}

}  // namespace vx
