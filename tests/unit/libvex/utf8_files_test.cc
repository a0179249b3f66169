// Labels in UTF-8 and in Latin-1 drawn in every format through the public
// API, each file read back by a real reader of its format: the text of SVG
// by an XML parser and the picture by rsvg-convert, PostScript and
// Illustrator text by ghostscript's text extraction, fig through fig2dev
// and ghostscript, the bitmaps by ImageMagick, netpbm and giflib, HP-GL
// and PCL by hp2xx, CGM and ReGIS by our structure checkers, Tektronix by
// termtrace, metafiles by their bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "vex.h"

namespace {

std::string temp_dir() {
  static const std::string dir = make_temp_dir("vexdraw_utf8");
  return dir;
}

// Standard output (and error) of a shell command, and its exit status.
std::string run(const std::string &cmd, int *status = nullptr) {
  std::string out;
  int st = -1;
  if (FILE *p = popen((cmd + " 2>&1").c_str(), "r")) {
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    st = pclose(p);
  }
  if (status) *status = st;
  return out;
}

struct Label {
  const char *name;
  const char *bytes;     // what the program passes
  const char *encoding;  // TEXT_ENCODING, or null for the default
  const char *text;      // the characters a reader finds, UTF-8
  bool boxes;            // a character that no font has is drawn as a box
};

const Label labels[] = {
    {"latin1",
     "Temp \xb0"
     "C \xb5m \xb1"
     "2 caf\xe9",
     nullptr, "Temp °C µm ±2 café", false},
    {"signs", "25 °C – 3 µm “q” ±1 ×2 ÷3", nullptr, "25 °C – 3 µm “q” ±1 ×2 ÷3", false},
    {"greek", "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ αβγδεζηθικλμνξοπρστυφχψω", nullptr,
     "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ αβγδεζηθικλμνξοπρστυφχψω", false},
    {"cyrillic", "Съешь же ещё этих мягких булок", nullptr, "Съешь же ещё этих мягких булок",
     false},
    {"maths", "∫ ≤ ≥ ∞ √", nullptr, "∫ ≤ ≥ ∞ √", false},
    // U+0378 is unassigned: no installed font has it either.
    {"nofont",
     "a\xcd\xb8"
     "b",
     nullptr, "ab", true},
    {"malformed", "bad \xff\xc3 end", "utf8", "bad  end", false},
    {"escapes", "µm\\sp2\\ep – \\*a≤\\*b", nullptr, "µm2 – α≤β", false},
};

// The characters of a UTF-8 text other than blanks, each once.
std::set<std::string> characters(const std::string &s) {
  std::set<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = 1;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0xF0)
      n = 4;
    else if (c >= 0xE0)
      n = 3;
    else if (c >= 0xC0)
      n = 2;
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') out.insert(s.substr(i, n));
    i += n;
  }
  return out;
}

// Draws one label in the middle of a page, in a font of the format's own
// (a PostScript font where it has them) and in a stroke font below it.
std::string draw(const char *format, const Label &label, const char *font, std::string *err_text) {
  std::string path = temp_dir() + "/" + label.name + "-" + font + "." + format;
  FILE *out = std::fopen(path.c_str(), "wb");
  FILE *err = std::tmpfile();
  PlotterParams *params = vx_newplparams();
  if (label.encoding) vx_setplparam(params, "TEXT_ENCODING", const_cast<char *>(label.encoding));
  vx_setplparam(params, "BITMAPSIZE", const_cast<char *>("300x300"));
  Plotter *p = vx_newpl_r(format, nullptr, out, err, params);
  EXPECT_NE(p, nullptr) << format;
  if (p != nullptr) {
    vx_openpl_r(p);
    vx_fspace_r(p, 0, 0, 1000, 1000);
    vx_erase_r(p);
    vx_fontname_r(p, font);
    vx_ffontsize_r(p, 30);
    vx_fmove_r(p, 500, 500);
    vx_alabel_r(p, 'c', 'c', label.bytes);
    vx_closepl_r(p);
    vx_deletepl_r(p);
  }
  vx_deleteplparams(params);
  std::fclose(out);
  std::rewind(err);
  char buf[1024];
  std::size_t n;
  err_text->clear();
  while ((n = std::fread(buf, 1, sizeof buf, err)) > 0) err_text->append(buf, n);
  std::fclose(err);
  return path;
}

const std::string tests_dir = VEX_TESTS_DIR;
const std::string bin_dir = VEX_BIN_DIR;

// Whether a reader accepts the file; `*text` is the text it finds, for the
// formats whose text can be read back.
bool read_back(const std::string &format, const std::string &file, std::string *text,
               std::string *why) {
  int st;
  text->clear();
  if (format == "svg") {
    std::string out = run("rsvg-convert -o " + file + ".png " + file, &st);
    if (st != 0) return *why = out, false;
    *text =
        run("python3 -c \"import sys, xml.etree.ElementTree as E; "
            "sys.stdout.write(''.join(t.text or '' for t in E.parse(sys.argv[1]).iter("
            "'{http://www.w3.org/2000/svg}text')))\" " +
                file,
            &st);
    return st == 0 || (*why = *text, false);
  }
  if (format == "ps" || format == "ai") {
    *text = run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=- " + file, &st);
    return st == 0 || (*why = *text, false);
  }
  if (format == "fig") {
    // fig2dev's PostScript holds the text objects, which ghostscript reads.
    std::string out = run("fig2dev -L eps " + file + " " + file + ".eps", &st);
    if (st != 0) return *why = out, false;
    *text = run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=- " + file + ".eps",
                &st);
    return st == 0 || (*why = *text, false);
  }
  std::string cmd;
  if (format == "png" || format == "gif") cmd = "identify -format '%m %wx%h\\n' " + file;
  if (format == "pnm") cmd = "pnmfile " + file;
  if (format == "gif") cmd += " && giftext " + file + " > /dev/null";
  if (format == "hpgl")
    cmd = "hp2xx -m png -f " + file + ".png " + file + " 2>&1 | grep -q 'ignored: 0'";
  if (format == "pcl")
    cmd = "cd " + temp_dir() + " && python3 " + tests_dir + "/unit/libvex/pclsplit.py " + file +
          " && hp2xx -m png -f x.png page1.hpgl 2>&1 | grep -q 'ignored: 0'";
  if (format == "cgm") cmd = "python3 " + tests_dir + "/unit/libvex/cgmcheck.py < " + file;
  if (format == "regis") cmd = "python3 " + tests_dir + "/unit/libvex/regischeck.py < " + file;
  // (termtrace keeps its option strings to the end, as the programs do.)
  if (format == "tek")
    cmd = "ASAN_OPTIONS=detect_leaks=0 " + bin_dir + "/termtrace -T svg " + file + " > " + file +
          ".svg";
  if (cmd.empty()) return true;
  std::string out = run(cmd, &st);
  return st == 0 || (*why = out, false);
}

}  // namespace

TEST(Utf8Files, EveryFormatDrawsTheTableOfLabels) {
  const char *formats[] = {"svg",   "ps",  "ai",  "fig", "cgm", "pcl", "hpgl",
                           "regis", "tek", "png", "pnm", "gif", "meta"};
  for (const char *format : formats)
    for (const Label &label : labels)
      for (const char *font : {"Times-Roman", "HersheySerif"}) {
        std::string err;
        std::string file = draw(format, label, font, &err);
        std::string what = std::string(format) + " " + label.name + " " + font;
        std::string text, why;
        EXPECT_TRUE(read_back(format, file, &text, &why)) << what << ": " << why;
        std::string data = slurp(file);
        EXPECT_FALSE(data.empty()) << what;
        if (std::string(format) == "meta") {
          // The label's bytes are recorded as they are.
          EXPECT_NE(data.find(label.bytes), std::string::npos) << what;
          EXPECT_EQ(err, "") << what;
          continue;
        }
        // A missing character is reported once for the label.
        std::size_t reports = 0;
        for (std::size_t at = err.find("no font has"); at != std::string::npos;
             at = err.find("no font has", at + 1))
          reports++;
        EXPECT_EQ(reports, label.boxes ? 1u : 0u) << what << ": " << err;
        // The text that a reader finds: exactly the label's characters in
        // SVG; in PostScript (where the extraction places superscripts on
        // lines of their own) each of them.
        bool native = std::string(font) == "Times-Roman";
        std::string f = format;
        if (native && f == "svg") {
          EXPECT_EQ(text, label.text) << what;
        }
        if (native && (f == "ps" || f == "ai")) {
          std::set<std::string> found = characters(text);
          for (const std::string &c : characters(label.text))
            EXPECT_TRUE(found.count(c)) << what << ": " << c << " not in " << text;
        }
        if (!native && (f == "svg" || f == "ps" || f == "ai")) {
          EXPECT_EQ(characters(text).size(), 0u) << what << ": stroke fonts are paths";
        }
        if (f == "fig" && native && std::string(label.name) == "latin1") {
          EXPECT_EQ(characters(text), characters(label.text)) << what;
        }
      }
}

TEST(Utf8Files, Latin1AndUtf8SpellingsDrawThePixelsAlike) {
  // The same characters, once as Latin-1 bytes and once in UTF-8.
  const Label latin1{"px-latin1",
                     "25\xb0"
                     "C 3\xb5m \xb1"
                     "1",
                     nullptr, "", false};
  const Label utf8{"px-utf8", "25°C 3µm ±1", nullptr, "", false};
  for (const char *format : {"png", "pnm", "gif"})
    for (const char *font : {"Helvetica", "Times-Italic", "HersheySans", "HersheySerif-Bold"}) {
      std::string err;
      std::string a = draw(format, latin1, font, &err);
      std::string b = draw(format, utf8, font, &err);
      std::string diff = run("compare -metric AE " + a + " " + b + " null:");
      EXPECT_EQ(diff.substr(0, 1), "0") << format << " " << font << ": " << diff;
      // And something was drawn.
      std::string ink =
          run("convert " + a + " -threshold 50% -format '%[fx:int(w*h*(1-mean))]' info:");
      EXPECT_GT(std::atoi(ink.c_str()), 20) << format << " " << font;
    }
}

TEST(Utf8Files, MalformedBytesAreLatin1UnlessUtf8IsAsked) {
  // The same malformed label: Latin-1 by default, the replacement
  // character (drawn, not a missing character) for each bad sequence under
  // "utf8", bytes under "latin1" even when they are well-formed UTF-8.
  struct Case {
    const char *bytes, *encoding, *text;
    bool boxes;
  } cases[] = {
      {"caf\xe9 \xff", nullptr, "café ÿ", false}, {"caf\xe9 \xff", "auto", "café ÿ", false},
      {"caf\xe9", "utf8", "caf", false},          {"\xc2\xb0", "latin1", "Â°", false},
      {"\xc2\xb0", "utf8", "°", false},
  };
  int i = 0;
  for (const Case &c : cases) {
    std::string name = "enc" + std::to_string(i++);
    Label label{name.c_str(), c.bytes, c.encoding, c.text, c.boxes};
    std::string err, text, why;
    std::string file = draw("svg", label, "Times-Roman", &err);
    ASSERT_TRUE(read_back("svg", file, &text, &why)) << why;
    EXPECT_EQ(text, c.text) << name;
    EXPECT_EQ(err.find("no font has") != std::string::npos, c.boxes) << name << ": " << err;
  }
}

TEST(Utf8Files, ABadEncodingNameIsDisregarded) {
  Label label{"badname", "\xc2\xb0", "utf-16", "°", false};
  std::string err, text, why;
  std::string file = draw("svg", label, "Times-Roman", &err);
  ASSERT_TRUE(read_back("svg", file, &text, &why)) << why;
  EXPECT_EQ(text, "°");  // the default, auto, holds
  EXPECT_NE(err.find("the bad value `utf-16' of the parameter TEXT_ENCODING is disregarded"),
            std::string::npos)
      << err;
}
