// Font tables: the names each family offers, in the order they are listed.
#include "fonttables.h"

#include <vector>

#include "hershey.h"
#include "metrics.h"
#include "text.h"

namespace vx {

// Four families of font names become lists that a caller can walk up to a null name. The two alias
// tables give, for each PCL or stick font, the PostScript font it is measured with, its symbol
// font and the basic flag. The four functions below copy the names of one family, in table order,
// into a vector built on the first call; later calls hand back the same storage, so callers
// neither free it nor see it move. The names are pointers into the source tables, not copies, and
// adding a font means adding its row above the null row.
const NativeAlias pcl_fonts[] = {
    {"Univers", "Helvetica", "Symbol", false},
    {"Univers-Bold", "Helvetica-Bold", "Symbol", false},
    {"Univers-Italic", "Helvetica-Oblique", "Symbol", false},
    {"Univers-BoldItalic", "Helvetica-BoldOblique", "Symbol", false},
    {"UniversCondensed", "Helvetica-Narrow", "Symbol", false},
    {"UniversCondensed-Bold", "Helvetica-Narrow-Bold", "Symbol", false},
    {"UniversCondensed-Italic", "Helvetica-Narrow-Oblique", "Symbol", false},
    {"UniversCondensed-BoldItalic", "Helvetica-Narrow-BoldOblique", "Symbol", false},
    {"CGTimes", "Times-Roman", "Symbol", false},
    {"CGTimes-Bold", "Times-Bold", "Symbol", false},
    {"CGTimes-Italic", "Times-Italic", "Symbol", false},
    {"CGTimes-BoldItalic", "Times-BoldItalic", "Symbol", false},
    {"CGOmega", "Palatino-Roman", "Symbol", false},
    {"CGOmega-Bold", "Palatino-Bold", "Symbol", false},
    {"CGOmega-Italic", "Palatino-Italic", "Symbol", false},
    {"CGOmega-BoldItalic", "Palatino-BoldItalic", "Symbol", false},
    {"Coronet", "ZapfChancery-MediumItalic", "Symbol", false},
    {"ClarendonCondensed", "NewCenturySchlbk-Bold", "Symbol", false},
    {"AntiqueOlive", "Helvetica", "Symbol", false},
    {"AntiqueOlive-Bold", "Helvetica-Bold", "Symbol", false},
    {"AntiqueOlive-Italic", "Helvetica-Oblique", "Symbol", false},
    {"Garamond", "Palatino-Roman", "Symbol", false},
    {"Garamond-Bold", "Palatino-Bold", "Symbol", false},
    {"Garamond-Italic", "Palatino-Italic", "Symbol", false},
    {"Garamond-BoldItalic", "Palatino-BoldItalic", "Symbol", false},
    {"Marigold", "ZapfChancery-MediumItalic", "Symbol", false},
    {"Albertus", "Helvetica-Bold", "Symbol", false},
    {"Albertus-ExtraBold", "Helvetica-Bold", "Symbol", false},
    {"Arial", "Helvetica", "Symbol", false},
    {"Arial-Bold", "Helvetica-Bold", "Symbol", false},
    {"Arial-Italic", "Helvetica-Oblique", "Symbol", false},
    {"Arial-BoldItalic", "Helvetica-BoldOblique", "Symbol", false},
    {"TimesNewRoman", "Times-Roman", "Symbol", false},
    {"TimesNewRoman-Bold", "Times-Bold", "Symbol", false},
    {"TimesNewRoman-Italic", "Times-Italic", "Symbol", false},
    {"TimesNewRoman-BoldItalic", "Times-BoldItalic", "Symbol", false},
    {"Courier", "Courier", "Symbol", false},
    {"Courier-Bold", "Courier-Bold", "Symbol", false},
    {"Courier-Italic", "Courier-Oblique", "Symbol", false},
    {"Courier-BoldItalic", "Courier-BoldOblique", "Symbol", false},
    {"Symbol", "Symbol", "Symbol", false},
    {"Wingdings", "ZapfDingbats", "Symbol", false},
    {nullptr, nullptr, nullptr, false}};

// The basic flag is set on the regular and oblique rows and clear on the bold ones. The symbol
// column names a stick font here, not Symbol; find_glyph recognises the stick kind and takes
// missing characters from the stroke fonts.
const NativeAlias stick_fonts[] = {{"Stick", "Courier", "Stick", true},
                                   {"Stick-Oblique", "Courier-Oblique", "Stick", true},
                                   {"Arc", "Helvetica", "Arc", true},
                                   {"Arc-Oblique", "Helvetica-Oblique", "Arc", true},
                                   {"Stick-Bold", "Courier-Bold", "Stick", false},
                                   {"Stick-BoldOblique", "Courier-BoldOblique", "Stick", false},
                                   {"Arc-Bold", "Helvetica-Bold", "Arc", false},
                                   {"Arc-BoldOblique", "Helvetica-BoldOblique", "Arc", false},
                                   {nullptr, nullptr, nullptr, false}};

namespace {

// `fill` is any callable that appends rows to the vector it is given. It need not end the list
// itself.
template <typename Fill>
std::vector<vx_font_info> make_table(Fill fill) {
  std::vector<vx_font_info> t;
  fill(t);
  // The null name goes in last, since a reader stops there. It also means that even an empty
  // family has one row to read.
  t.push_back({nullptr, 0, 0});
  return t;
}

}  // namespace

// Hidden fonts stay in the list with a 0 flag instead of being skipped, so row i is still stroke
// font number i.
const vx_font_info *hershey_font_table() {
  static const std::vector<vx_font_info> t = make_table([](std::vector<vx_font_info> &v) {
    for (int i = 0; i < hershey_font_count; i++)
      v.push_back({hershey_fonts[i].name, hershey_fonts[i].visible ? 1 : 0, 0});
  });
  return t.data();
}

const vx_font_info *ps_font_table() {
  // The static vector is filled once, even when several threads ask at once, and is not changed
  // later, so the pointer from data() stays valid.
  static const std::vector<vx_font_info> t = make_table([](std::vector<vx_font_info> &v) {
    for (const PsFontMetrics *m = ps_metrics; m->name; m++) v.push_back({m->name, 1, 0});
  });
  return t.data();
}

const vx_font_info *pcl_font_table() {
  static const std::vector<vx_font_info> t = make_table([](std::vector<vx_font_info> &v) {
    for (const NativeAlias *a = pcl_fonts; a->name; a++) v.push_back({a->name, 1, 0});
  });
  return t.data();
}

// The third column carries the basic flag: Stick is listed as {name, 1, 1} and Stick-Bold as
// {name, 1, 0}. The other three families put 0 there.
const vx_font_info *stick_font_table() {
  static const std::vector<vx_font_info> t = make_table([](std::vector<vx_font_info> &v) {
    for (const NativeAlias *a = stick_fonts; a->name; a++)
      v.push_back({a->name, 1, a->basic ? 1 : 0});
  });
  return t.data();
}

}  // namespace vx
