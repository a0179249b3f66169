#include "params.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "color.h"
#include "plotter.h"  // report_name
#include "printable.h"
#include "text/utf8.h"

namespace vx {

namespace {

bool is_yes_no(const char *s) {
  return strcasecmp(s, "yes") == 0 || strcasecmp(s, "no") == 0;
}

bool is_color(const char *s) {
  Color16 c;
  return color_parse(s, &c);
}

bool is_color_or_none(const char *s) {
  return strcasecmp(s, "none") == 0 || is_color(s);
}

bool is_page_size(const char *s) {
  PaperSize p{};
  return parse_page_size(s, &p);
}

bool is_bitmap_size(const char *s) {
  int w, h;
  return parse_bitmap_size(s, &w, &h);
}

// A whole decimal integer in [lo, hi].
bool is_int_in(const char *s, long lo, long hi) {
  if (*s == '\0') return false;
  char *end;
  errno = 0;
  long v = std::strtol(s, &end, 10);
  return errno == 0 && *end == '\0' && v >= lo && v <= hi;
}

bool is_line_length(const char *s) { return is_int_in(s, 2, 100000000); }
bool is_nonnegative_int(const char *s) { return is_int_in(s, 0, 65535); }

bool is_text_encoding(const char *s) {
  TextEncoding e;
  return parse_text_encoding(s, &e);
}

bool is_rotation(const char *s) {
  return strcasecmp(s, "no") == 0 || strcasecmp(s, "yes") == 0 ||
         std::strcmp(s, "0") == 0 || std::strcmp(s, "90") == 0 ||
         std::strcmp(s, "180") == 0 || std::strcmp(s, "270") == 0;
}

struct ParamInfo {
  const char *name;
  const char *default_value;  // may be null: unset means "none"
  bool (*valid)(const char *);
};

// The parameters the library knows. Others may be set; they are kept
// unchecked for drivers that look for them.
const ParamInfo param_table[] = {
    {"BG_COLOR", "white", is_color},
    {"BITMAPSIZE", "570x570", is_bitmap_size},
    {"EMBED_FONTS", "no", is_yes_no},
    {"EMULATE_COLOR", "no", is_yes_no},
    {"MAX_LINE_LENGTH", "500", is_line_length},
    {"META_PORTABLE", "no", is_yes_no},
    {"PAGESIZE", "letter", is_page_size},
    {"ROTATION", "0", is_rotation},
    {"GIF_ANIMATION", "yes", is_yes_no},
    {"GIF_ITERATIONS", "0", is_nonnegative_int},
    {"GIF_DELAY", "0", is_nonnegative_int},
    {"INTERLACE", "no", is_yes_no},
    {"TRANSPARENT_COLOR", nullptr, is_color_or_none},
    {"TEXT_ENCODING", "auto", is_text_encoding},
};

const ParamInfo *find_param(const char *name) {
  for (const ParamInfo &p : param_table)
    if (std::strcmp(p.name, name) == 0) return &p;
  return nullptr;
}

struct Paper {
  const char *name;
  double width, height;  // inches
};

constexpr double mm = 1 / 25.4;

const Paper papers[] = {
    {"letter", 8.5, 11},       {"legal", 8.5, 14},
    {"tabloid", 11, 17},       {"ledger", 17, 11},
    {"executive", 7.25, 10.5}, {"statement", 5.5, 8.5},
    {"a", 8.5, 11},            {"b", 11, 17},
    {"c", 17, 22},             {"d", 22, 34},
    {"e", 34, 44},
    {"a0", 841 * mm, 1189 * mm}, {"a1", 594 * mm, 841 * mm},
    {"a2", 420 * mm, 594 * mm},  {"a3", 297 * mm, 420 * mm},
    {"a4", 210 * mm, 297 * mm},  {"a5", 148 * mm, 210 * mm},
    {"a6", 105 * mm, 148 * mm},
    {"b0", 1000 * mm, 1414 * mm}, {"b1", 707 * mm, 1000 * mm},
    {"b2", 500 * mm, 707 * mm},   {"b3", 353 * mm, 500 * mm},
    {"b4", 250 * mm, 353 * mm},   {"b5", 176 * mm, 250 * mm},
    {"b6", 125 * mm, 176 * mm},
    {"c4", 229 * mm, 324 * mm},   {"c5", 162 * mm, 229 * mm},
    {"c6", 114 * mm, 162 * mm},
};

// A length such as "1.5in", "2cm", "10mm", "36pt" or "1" (inches).
bool parse_length(const char *s, double *inches) {
  char *end;
  double v = std::strtod(s, &end);
  if (end == s || !(v > -1e6 && v < 1e6)) return false;
  double unit;
  if (*end == '\0' || strcasecmp(end, "in") == 0) unit = 1;
  else if (strcasecmp(end, "cm") == 0) unit = 10 * mm;
  else if (strcasecmp(end, "mm") == 0) unit = mm;
  else if (strcasecmp(end, "pt") == 0) unit = 1 / 72.0;
  else return false;
  *inches = v * unit;
  return true;
}

}  // namespace

const char *param_get(const vx_plotter_params *params, const char *name) {
  if (name == nullptr) return nullptr;
  if (params != nullptr)
    for (const auto &[n, v] : params->values)
      if (n == name) return v.c_str();
  const ParamInfo *info = find_param(name);
  return info ? info->default_value : nullptr;
}

bool param_yes(const vx_plotter_params *params, const char *name) {
  const char *v = param_get(params, name);
  return v != nullptr && strcasecmp(v, "yes") == 0;
}

void params_validate(vx_plotter_params *params, std::FILE *err) {
  auto &vals = params->values;
  for (std::size_t i = 0; i < vals.size();) {
    const ParamInfo *info = find_param(vals[i].first.c_str());
    if (info != nullptr && !info->valid(vals[i].second.c_str())) {
      if (err != nullptr)
        std::fprintf(err, "%s: the bad value `%s' of the parameter %s is disregarded\n",
                     report_name(), printable(vals[i].second.c_str()).c_str(), info->name);
      vals.erase(vals.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      i++;
    }
  }
}

bool parse_page_size(const char *text, PaperSize *out) {
  if (text == nullptr) return false;
  std::string s(text);
  std::size_t comma = s.find(',');
  std::string name = s.substr(0, comma);
  for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const Paper *paper = nullptr;
  for (const Paper &p : papers)
    if (name == p.name) paper = &p;
  if (paper == nullptr) return false;
  PaperSize r{paper->name, paper->width, paper->height};
  while (comma != std::string::npos) {
    std::size_t next = s.find(',', comma + 1);
    std::string item = s.substr(comma + 1, next == std::string::npos ? next : next - comma - 1);
    while (!item.empty() && item.front() == ' ') item.erase(0, 1);
    std::size_t eq = item.find('=');
    if (eq == std::string::npos) return false;
    std::string key = item.substr(0, eq);
    double len;
    if (!parse_length(item.c_str() + eq + 1, &len)) return false;
    if (strcasecmp(key.c_str(), "xoffset") == 0) r.xoffset = len;
    else if (strcasecmp(key.c_str(), "yoffset") == 0) r.yoffset = len;
    else return false;
    comma = next;
  }
  *out = r;
  return true;
}

PaperSize page_size_of(const vx_plotter_params *params) {
  PaperSize p{"letter", 8.5, 11};
  parse_page_size(param_get(params, "PAGESIZE"), &p);
  return p;
}

bool parse_bitmap_size(const char *text, int *width, int *height) {
  if (text == nullptr) return false;
  char *end;
  errno = 0;
  long w = std::strtol(text, &end, 10);
  if (end == text || errno != 0 || w < 1 || w > 32768) return false;
  long h = w;
  if (*end == 'x' || *end == 'X') {
    const char *s = end + 1;
    h = std::strtol(s, &end, 10);
    if (end == s || errno != 0 || h < 1 || h > 32768) return false;
  }
  if (*end != '\0') return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

int rotation_of(const vx_plotter_params *params) {
  const char *v = param_get(params, "ROTATION");
  if (v == nullptr || strcasecmp(v, "no") == 0) return 0;
  if (strcasecmp(v, "yes") == 0) return 90;
  int r = std::atoi(v);
  return (r == 90 || r == 180 || r == 270) ? r : 0;
}

}  // namespace vx
