// PostScript files that carry their fonts ("EMBED_FONTS"), read back by
// ghostscript with its own fonts out of reach: whatever it draws must come
// from the file.
#include <regex>
#include <set>

#include "readback.h"

namespace {

// Latin-1 text, glyphs beyond it, the symbol font and the dingbats, on
// `pages` pages.
std::string write_ps(const std::string &name, const char *embed, int pages) {
  std::string path = temp_dir() + "/" + name;
  FILE *out = std::fopen(path.c_str(), "wb");
  FILE *err = std::fopen((path + ".err").c_str(), "wb");
  PlotterParams *pp = vx_newplparams();
  if (embed != nullptr) vx_setplparam(pp, "EMBED_FONTS", embed);
  vx_setplparam(pp, "TEXT_ENCODING", "utf8");
  Plotter *p = vx_newpl_r("ps", nullptr, out, err, pp);
  EXPECT_NE(p, nullptr);
  for (int page = 0; p != nullptr && page < pages; page++) {
    vx_openpl_r(p);
    vx_fspace_r(p, 0, 0, 100, 100);
    vx_ffontsize_r(p, 6);
    const struct {
      const char *font, *text;
    } labels[] = {
        {"Helvetica",
         "Hello, `world' - \xc3\xa9t\xc3\xa9 \xc5\x81\xc3\xb3"
         "d\xc5\xba"},
        {"Times-Italic", "x\\sp2\\ep \xe2\x80\x93 \xe2\x86\x92 \xe2\x88\x9e \xce\xb1\xce\xb2"},
        {"Symbol", "abgd"},
        {"ZapfDingbats", "3456"}};
    double y = 90;
    for (const auto &l : labels) {
      vx_fontname_r(p, l.font);
      vx_fmove_r(p, 5, y);
      vx_alabel_r(p, 'l', 'x', l.text);
      y -= 15;
    }
    vx_closepl_r(p);
  }
  if (p != nullptr) {
    EXPECT_EQ(vx_deletepl_r(p), 0);
  }
  vx_deleteplparams(pp);
  std::fclose(out);
  std::fclose(err);
  return path;
}

// Ghostscript's rendering, and what it said, with no font of its own.
std::string render_alone(const std::string &ps, const std::string &png) {
  return run(
      "gs -dBATCH -dNOPAUSE -dSAFER -dNOFONTMAP -dNOPLATFONTS -sDEVICE=pnggray -r100 "
      "-sOutputFile=" +
      png + " " + ps + " > " + png +
      ".log 2>&1; s=$?; grep -v -e '^GPL' "
      "-e '^Copyright' -e '^This software' -e '^see the file' -e '^Processing pages' "
      "-e '^Page ' " +
      png + ".log; exit $s");
}

}  // namespace

TEST(PsFonts, EmbeddedFontsAreTheDocumentsOwnResources) {
  for (int pages : {1, 2}) {
    std::string ps = write_ps("embedded" + std::to_string(pages) + ".ps", "yes", pages);
    std::string s = slurp(ps);
    EXPECT_EQ(s.rfind(pages == 1 ? "%!PS-Adobe-3.0 EPSF-3.0\n" : "%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_EQ(s.find("%%DocumentNeededResources"), std::string::npos);
    EXPECT_EQ(s.find("%%IncludeResource"), std::string::npos);
    // Each font is supplied once, as a subset with a tag of its own.
    std::set<std::string> supplied;
    std::regex resource("%%BeginResource: font ([A-Z]{6})\\+(\\S+)\n");
    for (std::sregex_iterator it(s.begin(), s.end(), resource), end; it != end; ++it)
      EXPECT_TRUE(supplied.insert((*it)[2]).second) << (*it)[2];
    EXPECT_EQ(supplied,
              (std::set<std::string>{"Helvetica", "Symbol", "Times-Italic", "ZapfDingbats"}));
    EXPECT_TRUE(
        std::regex_search(s, std::regex("%%DocumentSuppliedResources: font [A-Z]{6}\\+Helvetica\n"
                                        "%%\\+ font [A-Z]{6}\\+Symbol\n")));
    // Subsets of a few glyphs, not the whole fonts (Times-Italic alone is
    // about 90 kB in printable form).
    EXPECT_LT(s.size(), 110000u);
    std::string said = render_alone(ps, ps + ".png");
    EXPECT_EQ(said, "exit=0") << ps;
  }
  // Ghostscript draws the same page from the embedded subsets as from its
  // own fonts.
  std::string named = write_ps("named.ps", nullptr, 1);
  ASSERT_EQ(run("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pnggray -r100 -sOutputFile=" + named +
                ".png " + named),
            "exit=0");
  EXPECT_EQ(run("compare -metric AE " + named + ".png " + temp_dir() + "/embedded1.ps.png null:"),
            "0exit=0");
  // Without them it finds nothing to draw with.
  EXPECT_NE(render_alone(named, named + ".alone.png").find("Can't find"), std::string::npos);
}

TEST(PsFonts, FontsAreNamedOnlyUnlessAskedFor) {
  std::string no = slurp(write_ps("no.ps", "no", 1));
  EXPECT_EQ(no, slurp(write_ps("unset.ps", nullptr, 1)));
  EXPECT_EQ(no.find("%%BeginResource"), std::string::npos);
  EXPECT_NE(no.find("%%DocumentNeededResources: font Helvetica\n"), std::string::npos);
  std::string bad = write_ps("bad.ps", "always", 1);
  EXPECT_EQ(slurp(bad), no);
  EXPECT_EQ(slurp(bad + ".err"),
            "libvex: the bad value `always' of the parameter EMBED_FONTS is disregarded\n");
}
