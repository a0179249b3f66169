/*
 * Looks up, checks and converts plotter settings that are kept as text. A table ties each known
 * name to its default and a check, and several checks simply run the parser that later converts
 * the value. params_validate erases values that fail, after which param_get falls back to the
 * default. The typed getters at the end report no errors themselves, so validation should come
 * before them.
 */
#include "params.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "color.h"
#include "messages.h"
#include "printable.h"
#include "text/utf8.h"

namespace vx {

namespace {

bool is_yes_no(const char *s) { return strcasecmp(s, "yes") == 0 || strcasecmp(s, "no") == 0; }

bool is_color(const char *s) {
  Color16 c;
  return color_parse(s, &c);
}

bool is_color_or_none(const char *s) { return strcasecmp(s, "none") == 0 || is_color(s); }

// Parses into a scratch object, so a value passes exactly when page_size_of can use it.
bool is_page_size(const char *s) {
  PaperSize p{};
  return parse_page_size(s, &p);
}

bool is_bitmap_size(const char *s) {
  int w, h;
  return parse_bitmap_size(s, &w, &h);
}

// Reads "WxH" or "W" of positive whole numbers, of any size.
bool read_bitmap_size(const char *text, long *width, long *height) {
  if (text == nullptr) return false;
  char *end;
  // "640x480" gives 640 and 480, and "512" alone gives a square. "640x" fails because no digits
  // follow the x.
  const long w = std::strtol(text, &end, 10);
  if (end == text || w < 1) return false;
  long h = w;
  if (*end == 'x' || *end == 'X') {
    const char *s = end + 1;
    h = std::strtol(s, &end, 10);
    if (end == s || h < 1) return false;
  }
  if (*end != '\0') return false;  // a number too large to read is LONG_MAX
  *width = w;
  *height = h;
  return true;
}

// Why a bad bitmap size is bad, where that is not plain from the value.
const char *bitmap_size_fault(const char *s) {
  // Being static, the string outlives the call, so the pointer returned from it stays valid.
  static const std::string too_large =
      "it should be at most " + std::to_string(largest_bitmap_side) + " pixels on a side";
  long w, h;
  // Meant for a value already found bad: if it still reads as a size, as "40000x100" does, the
  // limit must be the reason. For "abc" the result is null.
  return read_bitmap_size(s, &w, &h) ? too_large.c_str() : nullptr;
}

// A whole decimal integer in [lo, hi].
bool is_int_in(const char *s, long lo, long hi) {
  // strtol turns an empty string into 0 with *end at the terminator, which would pass wherever lo
  // is 0.
  if (*s == '\0') return false;
  char *end;
  // strtol sets errno on overflow but does not clear it on success, so an old error has to be
  // wiped first.
  errno = 0;
  long v = std::strtol(s, &end, 10);
  return errno == 0 && *end == '\0' && v >= lo && v <= hi;
}

bool is_line_length(const char *s) { return is_int_in(s, 2, 100000000); }

// Dots per inch: a positive number up to a hundred thousand.
bool is_resolution(const char *s) {
  char *end;
  double v = std::strtod(s, &end);
  // strtod also accepts "inf" and "nan"; the two comparisons turn both away.
  return end != s && *end == '\0' && v > 0.0 && v <= 100000.0;
}
// There is an upper limit too: 65535 passes and 65536 does not.
bool is_nonnegative_int(const char *s) { return is_int_in(s, 0, 65535); }

bool is_text_encoding(const char *s) {
  TextEncoding e;
  return parse_text_encoding(s, &e);
}

bool is_rotation(const char *s) {
  // The numbers are compared as text, so "090" or "+90" is refused although it would convert to
  // 90.
  return strcasecmp(s, "no") == 0 || strcasecmp(s, "yes") == 0 || std::strcmp(s, "0") == 0 ||
         std::strcmp(s, "90") == 0 || std::strcmp(s, "180") == 0 || std::strcmp(s, "270") == 0;
}

struct ParamInfo {
  const char *name;
  const char *default_value;  // may be null: unset means "none"
  bool (*valid)(const char *);
  // Why a value that is not valid is bad, to follow the message; null
  // where the value shows it.
  const char *(*fault)(const char *) = nullptr;
};

// The parameters the library knows. Others may be set; they are kept
// unchecked for drivers that look for them.
const ParamInfo param_table[] = {
    {"BG_COLOR", "white", is_color},
    {"BITMAPSIZE", "570x570", is_bitmap_size, bitmap_size_fault},
    {"EMBED_FONTS", "no", is_yes_no},
    {"EMULATE_COLOR", "no", is_yes_no},
    {"MAX_LINE_LENGTH", "500", is_line_length},
    {"META_PORTABLE", "no", is_yes_no},
    {"PAGESIZE", "letter", is_page_size},
    {"RESOLUTION", nullptr, is_resolution},
    {"ROTATION", "0", is_rotation},
    {"SIMPLIFY", "yes", is_yes_no},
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

// Names must be in lower case here, because parse_page_size lowers the caller's text before it
// compares.
const Paper papers[] = {
    {"letter", 8.5, 11},
    {"legal", 8.5, 14},
    {"tabloid", 11, 17},
    {"ledger", 17, 11},
    {"executive", 7.25, 10.5},
    {"statement", 5.5, 8.5},
    {"a", 8.5, 11},
    {"b", 11, 17},
    {"c", 17, 22},
    {"d", 22, 34},
    {"e", 34, 44},
    {"a0", 841 * mm, 1189 * mm},
    {"a1", 594 * mm, 841 * mm},
    {"a2", 420 * mm, 594 * mm},
    {"a3", 297 * mm, 420 * mm},
    {"a4", 210 * mm, 297 * mm},
    {"a5", 148 * mm, 210 * mm},
    {"a6", 105 * mm, 148 * mm},
    {"b0", 1000 * mm, 1414 * mm},
    {"b1", 707 * mm, 1000 * mm},
    {"b2", 500 * mm, 707 * mm},
    {"b3", 353 * mm, 500 * mm},
    {"b4", 250 * mm, 353 * mm},
    {"b5", 176 * mm, 250 * mm},
    {"b6", 125 * mm, 176 * mm},
    {"c4", 229 * mm, 324 * mm},
    {"c5", 162 * mm, 229 * mm},
    {"c6", 114 * mm, 162 * mm},
};

// The inches in one unit named by the text from `s` to `end` ("in", "cm",
// "mm" or "pt"); 0 for anything else.
double unit_inches(const char *s, const char *end) {
  // The copy ends the text at `end`, as strcasecmp needs. A result of 0 can serve as the failure
  // sign because no unit has that size.
  std::string u(s, end);
  if (strcasecmp(u.c_str(), "in") == 0) return 1;
  if (strcasecmp(u.c_str(), "cm") == 0) return 10 * mm;
  if (strcasecmp(u.c_str(), "mm") == 0) return mm;
  if (strcasecmp(u.c_str(), "pt") == 0) return 1 / 72.0;
  return 0;
}

// A length such as "1.5in", "2cm", "10mm", "36pt" or "1" (inches).
bool parse_length(const char *s, double *inches) {
  char *end;
  double v = std::strtod(s, &end);
  // Written as a negated range so that NaN fails too. Negative lengths are allowed here, which
  // lets an offset point either way.
  if (end == s || !(v > -1e6 && v < 1e6)) return false;
  // "2cm" becomes 2 * 10 / 25.4, about 0.787 inches. A space before the unit makes the unit
  // unknown.
  double unit = *end == '\0' ? 1 : unit_inches(end, end + std::strlen(end));
  if (unit == 0) return false;
  *inches = v * unit;
  return true;
}

// A page of its own size, "WxH": two lengths, each with a unit or the
// other's ("86mmx60mm", "86x60mm", "3.4inx2.4in"; inches when neither has
// one), from a point to 200 inches (the largest page a pdf may have).
bool parse_custom_size(const std::string &s, double *width, double *height) {
  std::size_t x = s.find_first_of("xX");
  if (x == std::string::npos || x == 0) return false;
  const std::string first = s.substr(0, x), second = s.substr(x + 1);
  const char *a = first.c_str(), *b = second.c_str();
  char *a_end, *b_end;
  double w = std::strtod(a, &a_end), h = std::strtod(b, &b_end);
  // The first character of each length must be a digit, which rules out signs, leading blanks,
  // "inf", "nan" and forms such as ".5in".
  if (a_end == a || b_end == b || !std::isdigit(static_cast<unsigned char>(*a)) ||
      !std::isdigit(static_cast<unsigned char>(*b)))
    return false;
  const char *a_stop = a + first.size(), *b_stop = b + second.size();
  // 0 stands for "no unit given" as well as for an unknown one, so the next test also looks at
  // whether any text followed the number.
  double wu = a_end == a_stop ? 0 : unit_inches(a_end, a_stop);
  double hu = b_end == b_stop ? 0 : unit_inches(b_end, b_stop);
  if ((a_end != a_stop && wu == 0) || (b_end != b_stop && hu == 0)) return false;
  // For "86x60mm" the width borrows millimetres from the height, giving about 3.39 by 2.36 inches.
  // The order matters: wu is nonzero from here on, so hu can borrow from it in turn.
  if (wu == 0) wu = hu != 0 ? hu : 1;
  if (hu == 0) hu = wu;
  w *= wu;
  h *= hu;
  constexpr double smallest = 1 / 72.0, largest = 200;
  if (!(w >= smallest && w <= largest && h >= smallest && h <= largest)) return false;
  *width = w;
  *height = h;
  return true;
}

}  // namespace

// The result points into `params` or the static table. The caller must not free it, and a pointer
// into `params` lasts only while that value is unchanged.
const char *param_get(const vx_plotter_params *params, const char *name) {
  if (name == nullptr) return nullptr;
  if (params != nullptr)
    for (const auto &[n, v] : params->values)
      if (n == name) return v.c_str();
  const ParamInfo *info = find_param(name);
  return info ? info->default_value : nullptr;
}

// Not the opposite of param_no: both are false for a null value or for any other text.
bool param_yes(const vx_plotter_params *params, const char *name) {
  const char *v = param_get(params, name);
  return v != nullptr && strcasecmp(v, "yes") == 0;
}

bool param_no(const vx_plotter_params *params, const char *name) {
  const char *v = param_get(params, name);
  return v != nullptr && strcasecmp(v, "no") == 0;
}

void params_validate(vx_plotter_params *params, std::FILE *err) {
  auto &vals = params->values;
  for (std::size_t i = 0; i < vals.size();) {
    // Names missing from the table give null and are left in place unchecked.
    const ParamInfo *info = find_param(vals[i].first.c_str());
    if (info != nullptr && !info->valid(vals[i].second.c_str())) {
      const char *fault = info->fault ? info->fault(vals[i].second.c_str()) : nullptr;
      if (err != nullptr && fault != nullptr)
        std::fprintf(err, "%s: the bad value `%s' of the parameter %s is disregarded (%s)\n",
                     report_name(), vals[i].second.c_str(), info->name, fault);
      else if (err != nullptr)
        std::fprintf(err, "%s: the bad value `%s' of the parameter %s is disregarded\n",
                     report_name(), printable(vals[i].second.c_str()).c_str(), info->name);
      // The erase comes after the messages, which still read the value. The next entry then moves
      // into slot i, so i is not advanced.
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
  // Without a comma, `comma` is npos and substr takes the whole text.
  std::string name = s.substr(0, comma);
  for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const Paper *paper = nullptr;
  for (const Paper &p : papers)
    if (name == p.name) paper = &p;
  // The result is built in r and copied to *out only on success; page_size_of relies on this to
  // keep its letter default.
  PaperSize r{nullptr, 0, 0};
  if (paper != nullptr)
    r = PaperSize{paper->name, paper->width, paper->height};
  else if (!parse_custom_size(name, &r.width, &r.height))
    return false;
  while (comma != std::string::npos) {
    std::size_t next = s.find(',', comma + 1);
    // In "a4,xoffset=1cm,yoffset=5mm" the commas are at 2 and 14, so the first item is the 11
    // characters from 3. A trailing comma yields an empty item, which fails for lack of "=". If a
    // key is repeated, the last one holds.
    std::string item = s.substr(comma + 1, next == std::string::npos ? next : next - comma - 1);
    while (!item.empty() && item.front() == ' ') item.erase(0, 1);
    std::size_t eq = item.find('=');
    if (eq == std::string::npos) return false;
    std::string key = item.substr(0, eq);
    double len;
    if (!parse_length(item.c_str() + eq + 1, &len)) return false;
    if (strcasecmp(key.c_str(), "xoffset") == 0)
      r.xoffset = len;
    else if (strcasecmp(key.c_str(), "yoffset") == 0)
      r.yoffset = len;
    else
      return false;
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
  long w, h;
  // The limit is tested while the sizes are still long, so the casts to int below cannot lose
  // digits.
  if (!read_bitmap_size(text, &w, &h) || w > largest_bitmap_side || h > largest_bitmap_side)
    return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

double resolution_of(const vx_plotter_params *params) {
  const char *v = param_get(params, "RESOLUTION");
  // Trailing text would be ignored here; is_resolution is what rejects it.
  return v != nullptr ? std::strtod(v, nullptr) : 0.0;
}

int rotation_of(const vx_plotter_params *params) {
  const char *v = param_get(params, "ROTATION");
  if (v == nullptr || strcasecmp(v, "no") == 0) return 0;
  if (strcasecmp(v, "yes") == 0) return 90;
  // atoi gives 0 for text that is not a number, and anything but the three quarter turns also ends
  // as 0.
  int r = std::atoi(v);
  return (r == 90 || r == 180 || r == 270) ? r : 0;
}

}  // namespace vx
