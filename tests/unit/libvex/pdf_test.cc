// PDF files written through the API, checked by the programs that read
// PDF: qpdf for the structure, poppler for pages, fonts and text, and
// three renderers (poppler, ghostscript, mupdf) against ghostscript's
// rendering of the "ps" file of the same drawing.
#include <algorithm>
#include <cmath>
#include <regex>
#include <utility>
#include <vector>

#include "readback.h"

namespace {

using Params = std::vector<std::pair<const char *, const char *>>;

// Writes one drawing in a format with the given parameters.
std::string write(const char *format, const std::string &name, const Params &params, int pages,
                  void (*scene)(Plotter *)) {
  std::string path = temp_dir() + "/" + name;
  FILE *out = std::fopen(path.c_str(), "wb");
  PlotterParams *pp = vx_newplparams();
  for (const auto &[key, value] : params) vx_setplparam(pp, key, value);
  Plotter *p = vx_newpl_r(format, nullptr, out, stderr, pp);
  EXPECT_NE(p, nullptr) << format;
  if (p != nullptr) {
    for (int i = 0; i < pages; i++) {
      vx_openpl_r(p);
      scene(p);
      vx_closepl_r(p);
    }
    EXPECT_EQ(vx_deletepl_r(p), 0) << name;
  }
  vx_deleteplparams(pp);
  std::fclose(out);
  return path;
}

// Line widths, caps, joins, miter limits, dashes, fill rules, fill
// fractions, colours, curves, markers and large text in several fonts.
void styles(Plotter *p) {
  vx_fspace_r(p, 0, 0, 100, 100);
  const char *caps[] = {"butt", "round", "projecting"};
  const char *joins[] = {"miter", "round", "bevel"};
  for (int i = 0; i < 3; i++) {
    vx_flinewidth_r(p, 3);
    vx_capmod_r(p, caps[i]);
    vx_joinmod_r(p, joins[i]);
    vx_fmiterlimit_r(p, i == 0 ? 20 : 2);
    vx_pencolor_r(p, 0x2000 * i, 0, 0xffff - 0x4000 * i);
    vx_fmove_r(p, 5 + 12 * i, 95);
    vx_fcont_r(p, 10 + 12 * i, 75);
    vx_fcont_r(p, 15 + 12 * i, 95);
    vx_endpath_r(p);
  }
  vx_pencolorname_r(p, "black");
  vx_flinewidth_r(p, 1);
  vx_capmod_r(p, "butt");
  const char *modes[] = {"dotted", "shortdashed", "dotdotdashed", "longdashed"};
  for (int i = 0; i < 4; i++) {
    vx_linemod_r(p, modes[i]);
    vx_fline_r(p, 45, 95 - 4 * i, 95, 95 - 4 * i);
  }
  const double dashes[] = {4, 1, 0.5, 1};
  vx_flinedash_r(p, 4, dashes, 1);
  vx_fcircle_r(p, 75, 70, 8);
  vx_linemod_r(p, "solid");
  // A star filled by both rules, at three fill fractions.
  const char *rules[] = {"even-odd", "nonzero-winding", "even-odd"};
  const int levels[] = {1, 0x8000, 0xffff};
  for (int i = 0; i < 3; i++) {
    vx_fillmod_r(p, rules[i]);
    vx_fillcolorname_r(p, i == 1 ? "forestgreen" : "orange");
    vx_filltype_r(p, levels[i]);
    double cx = 15 + 30 * i, cy = 55;
    vx_fmove_r(p, cx + 12, cy);
    for (int k = 1; k <= 5; k++) {
      double a = k * 4 * M_PI / 5;
      vx_fcont_r(p, cx + 12 * std::cos(a), cy + 12 * std::sin(a));
    }
    vx_closepath_r(p);
    vx_endpath_r(p);
  }
  vx_filltype_r(p, 0);
  vx_fbezier3_r(p, 5, 30, 20, 45, 35, 15, 50, 30);
  vx_fellarc_r(p, 70, 30, 80, 30, 70, 40);
  vx_fellipse_r(p, 85, 30, 8, 4, 30);
  for (int t = 1; t <= 31; t++) vx_fmarker_r(p, 3 * t, 40, t, 2.5);
  const char *fonts[] = {"Times-Bold", "Helvetica", "Courier-Oblique", "Palatino-Italic",
                         "HersheySans"};
  for (int i = 0; i < 5; i++) {
    vx_fontname_r(p, fonts[i]);
    vx_ffontsize_r(p, 5);
    vx_ftextangle_r(p, i == 3 ? 20 : 0);
    vx_fmove_r(p, 3, 22 - 5 * i);
    vx_alabel_r(p, 'l', 'x', "Wavy HTML: 1.5e-3 \xc5ngstr\xf6m");
  }
  vx_fontname_r(p, "Symbol");
  vx_ftextangle_r(p, 90);
  vx_fmove_r(p, 97, 5);
  vx_alabel_r(p, 'l', 'x', "abgdpqsw");
}

// A box and a label, for the paper parameters.
void framed(Plotter *p) {
  vx_fspace_r(p, 0, 0, 10, 10);
  vx_flinewidth_r(p, 0.2);
  vx_fbox_r(p, 1, 1, 9, 9);
  vx_fontname_r(p, "NewCenturySchlbk-Roman");
  vx_ffontsize_r(p, 1.5);
  vx_fmove_r(p, 5, 5);
  vx_alabel_r(p, 'c', 'c', "Framed");
}

// The page size of a PDF file, in points, as poppler reads it.
std::pair<double, double> page_size(const std::string &pdf) {
  double w = 0, h = 0;
  std::string info = run("pdfinfo " + pdf);
  std::smatch m;
  if (std::regex_search(info, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts")))
    w = std::stod(m[1]), h = std::stod(m[2]);
  return {w, h};
}

// The difference of two renderings, blurred so that the renderers' ways
// of rounding a thin line to pixels do not count: 0 for the same picture.
double difference(const std::string &a, const std::string &b) {
  std::string norm = " -resize '300x400!' -colorspace gray -blur 0x2 ";
  run("convert " + a + norm + a + ".b.png");
  run("convert " + b + norm + b + ".b.png");
  std::string out = run("compare -metric RMSE " + a + ".b.png " + b + ".b.png null:");
  std::smatch m;
  if (!std::regex_search(out, m, std::regex("\\(([0-9.e-]+)\\)"))) return 1;
  return std::stod(m[1]);
}

const char *const gs = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m ";

// Renders a PDF with poppler, ghostscript and mupdf, and its PostScript
// twin with ghostscript on the same paper; each must look like the twin.
void expect_like_postscript(const std::string &pdf, const std::string &ps) {
  auto [w, h] = page_size(pdf);
  ASSERT_GT(w, 0) << pdf;
  std::string reference = ps + ".png";
  char paper[128];
  std::snprintf(paper, sizeof paper, "-dDEVICEWIDTHPOINTS=%g -dDEVICEHEIGHTPOINTS=%g -dFIXEDMEDIA ",
                w, h);
  ASSERT_EQ(run(gs + std::string("-r144 ") + paper + "-sOutputFile=" + reference + " " + ps),
            "exit=0");
  struct Renderer {
    const char *name, *command;  // the command is followed by the output and input
  } renderers[] = {
      {"poppler", "pdftoppm -r 144 -aa no -aaVector no -png -singlefile %2$s %1$s"},
      {"ghostscript",
       "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -r144 -sOutputFile=%1$s.png %2$s"},
      {"mupdf", "mutool draw -q -A 0 -r 144 -o %1$s.png %2$s"},
  };
  for (const Renderer &r : renderers) {
    std::string out = pdf + "." + r.name;
    char cmd[1024];
    std::snprintf(cmd, sizeof cmd, r.command, out.c_str(), pdf.c_str());
    ASSERT_EQ(run(std::string(cmd) + " > /dev/null 2>&1"), "exit=0") << cmd;
    EXPECT_LT(difference(out + ".png", reference), 0.03) << pdf << " by " << r.name;
  }
}

void expect_sound(const std::string &pdf) {
  EXPECT_EQ(run("qpdf --check " + pdf + " > /dev/null"), "exit=0") << pdf;
}

}  // namespace

TEST(Pdf, EachRendererDrawsWhatPostScriptDraws) {
  struct Case {
    const char *name;
    Params params;
    void (*scene)(Plotter *);  // null: the drawing of everything, as the other formats
  } cases[] = {
      {"everything", {}, nullptr},
      {"styles", {}, styles},
      {"paper",
       {{"PAGESIZE", "a4,xoffset=2cm,yoffset=-3cm"}, {"ROTATION", "90"}, {"BG_COLOR", "lightblue"}},
       framed},
      {"landscape", {{"PAGESIZE", "b5"}, {"ROTATION", "270"}, {"BG_COLOR", "black"}}, styles},
  };
  for (const Case &c : cases) {
    std::string pdf, ps;
    if (c.scene == nullptr) {
      pdf = draw("pdf", 1, "everything.pdf");
      ps = draw("ps", 1, "everything.ps");
    } else {
      pdf = write("pdf", std::string(c.name) + ".pdf", c.params, 1, c.scene);
      ps = write("ps", std::string(c.name) + ".ps", c.params, 1, c.scene);
    }
    expect_sound(pdf);
    expect_like_postscript(pdf, ps);
  }
  // The paper's size and the background are those asked for.
  EXPECT_EQ(page_size(temp_dir() + "/paper.pdf"), std::make_pair(595.276, 841.89));
  std::string png = temp_dir() + "/paper.pdf.ghostscript.png";
  EXPECT_EQ(run("convert " + png + " -format '%[pixel:p{6,6}]' info:"), "srgb(173,216,230)exit=0");
}

TEST(Pdf, PagesAreCountedAndTheCrossReferenceIsExact) {
  for (int pages : {1, 3}) {
    std::string f = draw("pdf", pages, pages == 1 ? "one.pdf" : "three.pdf");
    expect_sound(f);
    EXPECT_EQ(run("pdfinfo " + f + " | grep '^Pages:' | tr -s ' '"),
              "Pages: " + std::to_string(pages) + "\nexit=0");
    // Every entry of the table points at its object.
    std::string s = slurp(f);
    std::size_t x = s.rfind("\nxref\n");
    ASSERT_NE(x, std::string::npos);
    int first = 0, count = 0;
    ASSERT_EQ(std::sscanf(s.c_str() + x, "\nxref\n%d %d", &first, &count), 2);
    std::size_t row = s.find('\n', s.find('\n', x + 6) + 1) + 1;  // after the free entry
    for (int n = 1; n < count; n++, row += 20) {
      long offset = std::atol(s.substr(row, 10).c_str());
      EXPECT_EQ(s.compare(static_cast<std::size_t>(offset), std::to_string(n).size() + 6,
                          std::to_string(n) + " 0 obj"),
                0)
          << f << " object " << n;
    }
    EXPECT_EQ(s.substr(s.size() - 6), "%%EOF\n");
  }
}

TEST(Pdf, FontsAreEmbeddedSubsetsWhoseTextCanBeFound) {
  std::string f = draw("pdf", 1, "fonts.pdf");
  std::string fonts = run("pdffonts " + f);
  // Header, rule, then one line per font: embedded, subset, with a map to Unicode.
  int lines = 0;
  std::istringstream in(fonts);
  std::string line;
  for (int i = 0; std::getline(in, line); i++) {
    if (i < 2 || line.rfind("exit=", 0) == 0) continue;
    lines++;
    EXPECT_TRUE(
        std::regex_search(line, std::regex("^[A-Z]{6}\\+\\S+ +Type 1 +Custom +yes yes yes ")))
        << line;
  }
  EXPECT_EQ(lines, 5) << fonts;
  for (const char *name : {"Times-Roman", "Symbol", "ZapfDingbats", "Helvetica-BoldOblique"})
    EXPECT_NE(fonts.find(std::string("+") + name + " "), std::string::npos) << name;
  // Latin-1 text, the symbol font's Greek and the dingbats come back as
  // the characters they show.
  std::string text = run("pdftotext " + f + " -");
  for (const char *shown : {"(paren) \\ <&> \"q\" \xc3\xa9", "x2i \xce\xb1",
                            "(\xcf\x80\xce\xb1\xcf\x81\xce\xb5\xce\xbd)", "\xe2\x9c\x82"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  // A subset holds the glyphs shown, not the whole font.
  std::string one = write("pdf", "small.pdf", {}, 1, framed);
  EXPECT_LT(slurp(one).size(), 12000u);
}

TEST(Pdf, TheSameDrawingGivesTheSameBytes) {
  std::string a = slurp(write("pdf", "a.pdf", {}, 2, styles));
  std::string b = slurp(write("pdf", "b.pdf", {}, 2, styles));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.find("CreationDate"), std::string::npos);
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  std::string dated = write("pdf", "dated.pdf", {}, 1, framed);
  unsetenv("SOURCE_DATE_EPOCH");
  expect_sound(dated);
  EXPECT_EQ(run("pdfinfo -isodates " + dated + " | grep CreationDate | tr -s ' '"),
            "CreationDate: 2023-11-14T22:13:20Z\nexit=0");
}

namespace {

// Many points on one page, then an erase and a red box: the page's
// content is written while it is drawn, and the erase covers it.
void crowded(Plotter *p) {
  vx_fspace_r(p, 0, 0, 1, 1);
  vx_fmove_r(p, 0, 0);
  for (int i = 0; i < 400000; i++)
    vx_fcont_r(p, (i % 997) / 997.0, (i % 1009 * 7919 % 1009) / 1009.0);
  vx_endpath_r(p);
  vx_erase_r(p);
  vx_fillcolorname_r(p, "red");
  vx_filltype_r(p, 1);
  vx_fbox_r(p, 0.25, 0.25, 0.75, 0.75);
}

// A page erased before it grows large: what was erased is not kept.
void erased(Plotter *p) {
  vx_fspace_r(p, 0, 0, 1, 1);
  for (int i = 0; i < 200; i++) vx_fline_r(p, 0, i / 200.0, 1, 1 - i / 200.0);
  vx_erase_r(p);
  vx_fline_r(p, 0, 0, 1, 1);
}

}  // namespace

TEST(Pdf, ErasesOfLargeAndSmallPages) {
  std::string big = write("pdf", "crowded.pdf", {}, 2, crowded);
  expect_sound(big);
  EXPECT_EQ(run("pdfinfo " + big + " | grep '^Pages:' | tr -s ' '"), "Pages: 2\nexit=0");
  std::string png = big + ".png";
  ASSERT_EQ(run(std::string(gs) + "-r18 -sOutputFile=" + png + " " + big), "exit=0");
  EXPECT_EQ(run("convert " + png + " -format '%[pixel:p{76,99}] %[pixel:p{76,40}]' info:"),
            "srgb(255,0,0) srgb(255,255,255)exit=0");
  std::string small = write("pdf", "erased.pdf", {}, 1, erased);
  expect_sound(small);
  EXPECT_LT(slurp(small).size(), 1500u);
}

TEST(Pdf, AFailedWriteIsReported) {
  FILE *full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  Plotter *p = vx_newpl_r("pdf", nullptr, full, stderr, nullptr);
  ASSERT_NE(p, nullptr);
  vx_openpl_r(p);
  framed(p);
  vx_closepl_r(p);
  EXPECT_LT(vx_deletepl_r(p), 0);
  std::fclose(full);
}

namespace {

// UTF-8 of a code point.
std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Latin Extended-A, Cyrillic and Greek: more glyphs beyond Latin-1 than
// one font dictionary has codes, in labels short enough for the page.
std::vector<std::string> many_glyph_labels() {
  std::vector<char32_t> chars;
  for (char32_t c = 0x100; c < 0x180; c++) chars.push_back(c);
  for (char32_t c = 0x400; c < 0x460; c++) chars.push_back(c);
  for (char32_t c = 0x391; c < 0x3CA; c++)
    if (c != 0x3A2) chars.push_back(c);
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < chars.size(); i += 18) {
    std::string l = "L" + std::to_string(labels.size()) + " ";
    for (std::size_t k = i; k < std::min(chars.size(), i + 18); k++) l += utf8(chars[k]);
    labels.push_back(l);
  }
  return labels;
}

void many_glyphs(Plotter *p) {
  vx_fspace_r(p, 0, 0, 100, 100);
  vx_fontname_r(p, "Helvetica");
  vx_ffontsize_r(p, 3);
  double y = 95;
  for (const std::string &l : many_glyph_labels()) {
    vx_fmove_r(p, 5, y);
    vx_alabel_r(p, 'l', 'x', l.c_str());
    y -= 5;
  }
}

}  // namespace

TEST(Pdf, GlyphsBeyondLatin1AreTextThatCanBeFound) {
  std::string f = write("pdf", "many.pdf", {}, 1, many_glyphs);
  expect_sound(f);
  std::string text = run("pdftotext " + f + " -");
  for (const std::string &l : many_glyph_labels())
    EXPECT_NE(text.find(l + "\n"), std::string::npos) << l << " in\n" << text;
  // 280 glyphs beyond Latin-1 need two font dictionaries besides the
  // first; all three are subsets of one embedded program.
  std::string fonts = run("pdffonts " + f);
  EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 2 + 3) << fonts;
  EXPECT_EQ(run("pdffonts " + f +
                " | tail -n +3 | awk '{print $1, $(NF-4), $(NF-3), $(NF-2)}' | sort -u"),
            run("pdffonts " + f + " | sed -n 3p | awk '{print $1, $(NF-4), $(NF-3), $(NF-2)}'"));
  std::string ps = write("ps", "many.ps", {}, 1, many_glyphs);
  expect_like_postscript(f, ps);
}

namespace {

// The streams of a PDF file, as written (compressed).
std::vector<std::string> streams(const std::string &pdf) {
  std::vector<std::string> out;
  for (std::size_t at = pdf.find(">>\nstream\n"); at != std::string::npos;
       at = pdf.find(">>\nstream\n", at)) {
    at += 10;
    const std::size_t end = pdf.find("\nendstream", at);
    if (end == std::string::npos) break;
    out.push_back(pdf.substr(at, end - at));
    at = end;
  }
  return out;
}

// Small lines, enough of them (with `many`) that the page's content is
// compressed on the second thread, and with `long_line` a noisy polyline
// of 20,000 points among them, which is simplified.
void lines(Plotter *p, bool many, bool long_line) {
  vx_fspace_r(p, 0, 0, 1, 1);
  const int n = many ? 30000 : 200;
  for (int i = 0; i < n; i++) vx_fline_r(p, 0, i / double(n), 1, 1 - i / double(n));
  if (long_line) {
    vx_fmove_r(p, 0, 0.5);
    for (int i = 0; i < 20000; i++) vx_fcont_r(p, i / 20000.0, (i * 7919 % 1009) / 1009.0);
    vx_endpath_r(p);
  }
  for (int i = 0; i < n; i++) vx_fline_r(p, i / double(n), 0, 1 - i / double(n), 1);
}

}  // namespace

// A page with a simplified polyline is compressed at another level, from
// the line on, also when the second thread compresses it; the page after
// it is compressed as it always was, byte for byte.
TEST(Pdf, APageWithASimplifiedLineIsCompressedApart) {
  struct Page {
    bool many, long_line;
  };
  auto document = [](const std::string &name, std::vector<Page> pages) {
    const std::string path = temp_dir() + "/" + name;
    FILE *out = std::fopen(path.c_str(), "wb");
    Plotter *p = vx_newpl_r("pdf", nullptr, out, stderr, nullptr);
    EXPECT_NE(p, nullptr);
    for (const Page &page : pages) {
      vx_openpl_r(p);
      lines(p, page.many, page.long_line);
      vx_closepl_r(p);
    }
    EXPECT_EQ(vx_deletepl_r(p), 0);
    std::fclose(out);
    return path;
  };
  const std::string both = document("simplified-then-plain.pdf", {{true, true}, {false, false}});
  const std::string few = document("simplified-few.pdf", {{false, true}});
  const std::string plain = document("plain.pdf", {{false, false}});
  for (const std::string &pdf : {both, few}) {
    expect_sound(pdf);
    EXPECT_EQ(run("pdftoppm -r 20 -f 1 -l 1 " + pdf + " " + pdf + " && echo drawn"),
              "drawn\nexit=0");
  }
  // The plain page's stream is the same in both files.
  const std::vector<std::string> in_both = streams(slurp(both)), alone = streams(slurp(plain));
  ASSERT_FALSE(alone.empty());
  EXPECT_NE(std::find(in_both.begin(), in_both.end(), alone[0]), in_both.end());
}
