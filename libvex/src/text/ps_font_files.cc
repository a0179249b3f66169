// Where the outlines of the PostScript fonts are: found through fontconfig
// by the outline's PostScript name, so that the usual configuration
// applies; only when fontconfig has no configuration at all is the
// directory fonts-urw-base35 installs them in read directly.
#include "ps_font_files.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <mutex>

namespace vx {

namespace {

// The configuration is loaded once, by whichever thread asks first.
std::mutex config_mutex;
FcConfig *fonts_config = nullptr;
bool config_tried = false;

// How well a file serves: the Type 1 outlines the PostScript formats are
// measured with first, then any other Type 1 file, then any outline.
int preference(const char *path, const char *format) {
  const std::size_t n = std::strlen(path);
  if (n > 3 && std::strcmp(path + n - 3, ".t1") == 0) return 3;
  if (format != nullptr && std::strcmp(format, "Type 1") == 0) return 2;
  return 1;
}

}  // namespace

std::string ps_outline_file(const PsFontFile &font) {
  std::lock_guard<std::mutex> lock(config_mutex);
  if (!config_tried) {
    config_tried = true;
    fonts_config = FcInitLoadConfigAndFonts();
  }
  if (fonts_config == nullptr) return std::string(VEX_URW_FONT_DIR) + "/" + font.file + ".t1";
  std::string best;
  FcPattern *pattern = FcPatternCreate();
  FcObjectSet *wanted = FcObjectSetBuild(FC_FILE, FC_FONTFORMAT, nullptr);
  FcFontSet *found = nullptr;
  if (pattern != nullptr && wanted != nullptr &&
      FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8 *>(font.file)))
    found = FcFontList(fonts_config, pattern, wanted);
  int best_score = 0;
  for (int k = 0; found != nullptr && k < found->nfont; ++k) {
    FcChar8 *file = nullptr, *format = nullptr;
    if (FcPatternGetString(found->fonts[k], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetString(found->fonts[k], FC_FONTFORMAT, 0, &format);
    const char *path = reinterpret_cast<const char *>(file);
    const int score = preference(path, reinterpret_cast<const char *>(format));
    // Equal candidates: the first in name order, whatever order the
    // configuration lists them in.
    if (score > best_score || (score == best_score && best.compare(path) > 0)) {
      best = path;
      best_score = score;
    }
  }
  if (found != nullptr) FcFontSetDestroy(found);
  if (wanted != nullptr) FcObjectSetDestroy(wanted);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  return best;
}

}  // namespace vx
