// The 35 standard PostScript fonts and the metric-compatible Type 1 files
// of fonts-urw-base35 that draw them, with the glyph names of the ISO
// Latin-1 encoding they are shown in. Shared by the build-time metrics
// generator and the drivers that read the outlines, so that widths, shapes
// and embedded fonts all come from the same glyphs.
#ifndef VEX_TEXT_PS_FONT_FILES_H
#define VEX_TEXT_PS_FONT_FILES_H

#include <cstddef>
#include <string>

// Where fonts-urw-base35 puts its Type 1 files.
#ifndef VEX_URW_FONT_DIR
#define VEX_URW_FONT_DIR "/usr/share/fonts/type1/urw-base35"
#endif

namespace vx {

// Ties the font names users type to the outlines that draw them, and character codes to glyph
// names. A row of the font table goes to ps_outline_file, which searches by the row's outline name
// and returns a path. The row's encoding flag tells whether codes are then to be read through
// latin1_glyph, which picks a name from one of two arrays by plain offset, or through the font's
// own encoding. The tables are inline constants, so the header can be included in many sources
// that share one copy, and the build-time generator can use them without linking anything else.
struct PsFontFile {
  // Not what fontconfig is asked for: ps_outline_file never reads this field, and it differs from
  // the outline name in each row. Courier, for instance, is drawn by NimbusMonoPS-Regular. A
  // reader that starts from a typed name therefore has to find the row first and pass on the whole
  // row.
  const char *name;  // the PostScript name users type
  // Used in two ways by ps_outline_file, so the spelling must suit both. With a fontconfig
  // configuration it is the PostScript name searched for; without one it is the stem of a path, so
  // that NimbusSans-Regular becomes VEX_URW_FONT_DIR, a slash and NimbusSans-Regular.t1. It must
  // not be null, since it is joined to a string there.
  const char *file;  // the Type 1 file with the same metrics, without suffix
  // False in two rows, Symbol and ZapfDingbats. Their codes mean other shapes than in Latin-1:
  // code 97 is the letter a in a text font but alpha in Symbol. Running them through latin1_glyph
  // would ask for glyph names such as "a" that these fonts do not carry.
  bool latin1;       // re-encoded to ISO Latin-1 (else its own encoding)
};

// The outline names follow no single rule, so each is written out and cannot be built from the
// first column: Courier-BoldOblique maps to a name ending in BoldItalic,
// Helvetica-Narrow-BoldOblique to one ending in BoldOblique, and NewCenturySchlbk-BoldItalic to
// C059-BdIta. A misspelt one still compiles; it shows only at run time, when ps_outline_file finds
// no match and returns an empty path. Unlike ps_metrics, the table has no null row at its end, so
// a loop has to stop at ps_font_file_count.
inline constexpr PsFontFile ps_font_files[] = {
    {"AvantGarde-Book", "URWGothic-Book", true},
    {"AvantGarde-BookOblique", "URWGothic-BookOblique", true},
    {"AvantGarde-Demi", "URWGothic-Demi", true},
    {"AvantGarde-DemiOblique", "URWGothic-DemiOblique", true},
    {"Bookman-Demi", "URWBookman-Demi", true},
    {"Bookman-DemiItalic", "URWBookman-DemiItalic", true},
    {"Bookman-Light", "URWBookman-Light", true},
    {"Bookman-LightItalic", "URWBookman-LightItalic", true},
    {"Courier", "NimbusMonoPS-Regular", true},
    {"Courier-Bold", "NimbusMonoPS-Bold", true},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic", true},
    {"Courier-Oblique", "NimbusMonoPS-Italic", true},
    {"Helvetica", "NimbusSans-Regular", true},
    {"Helvetica-Bold", "NimbusSans-Bold", true},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic", true},
    {"Helvetica-Narrow", "NimbusSansNarrow-Regular", true},
    {"Helvetica-Narrow-Bold", "NimbusSansNarrow-Bold", true},
    {"Helvetica-Narrow-BoldOblique", "NimbusSansNarrow-BoldOblique", true},
    {"Helvetica-Narrow-Oblique", "NimbusSansNarrow-Oblique", true},
    {"Helvetica-Oblique", "NimbusSans-Italic", true},
    {"NewCenturySchlbk-Bold", "C059-Bold", true},
    {"NewCenturySchlbk-BoldItalic", "C059-BdIta", true},
    {"NewCenturySchlbk-Italic", "C059-Italic", true},
    {"NewCenturySchlbk-Roman", "C059-Roman", true},
    {"Palatino-Bold", "P052-Bold", true},
    {"Palatino-BoldItalic", "P052-BoldItalic", true},
    {"Palatino-Italic", "P052-Italic", true},
    {"Palatino-Roman", "P052-Roman", true},
    {"Symbol", "StandardSymbolsPS", false},
    {"Times-Bold", "NimbusRoman-Bold", true},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic", true},
    {"Times-Italic", "NimbusRoman-Italic", true},
    {"Times-Roman", "NimbusRoman-Regular", true},
    {"ZapfChancery-MediumItalic", "Z003-MediumItalic", true},
    {"ZapfDingbats", "D050000L", false},
};

// Taken from the array itself, so it follows when rows are added or removed; with the present 35
// rows the valid indexes are 0 to 34. The division works because the array's full type is visible
// here. The same expression on a pointer to the first row would give a wrong count.
inline constexpr std::size_t ps_font_file_count = sizeof ps_font_files / sizeof ps_font_files[0];

// Glyph names of ISO Latin-1 codes 32..126 and 160..255: the PostScript
// ISOLatin1Encoding vector, except that the apostrophe, hyphen and grave
// accent of ASCII are themselves (the drivers encode fonts the same way).
inline constexpr const char *latin1_low[95] = {"space",       "exclam",
                                               "quotedbl",    "numbersign",
                                               "dollar",      "percent",
                                               "ampersand",   "quotesingle",
                                               "parenleft",   "parenright",
                                               "asterisk",    "plus",
                                               "comma",       "hyphen",
                                               "period",      "slash",
                                               "zero",        "one",
                                               "two",         "three",
                                               "four",        "five",
                                               "six",         "seven",
                                               "eight",       "nine",
                                               "colon",       "semicolon",
                                               "less",        "equal",
                                               "greater",     "question",
                                               "at",          "A",
                                               "B",           "C",
                                               "D",           "E",
                                               "F",           "G",
                                               "H",           "I",
                                               "J",           "K",
                                               "L",           "M",
                                               "N",           "O",
                                               "P",           "Q",
                                               "R",           "S",
                                               "T",           "U",
                                               "V",           "W",
                                               "X",           "Y",
                                               "Z",           "bracketleft",
                                               "backslash",   "bracketright",
                                               "asciicircum", "underscore",
                                               "grave",       "a",
                                               "b",           "c",
                                               "d",           "e",
                                               "f",           "g",
                                               "h",           "i",
                                               "j",           "k",
                                               "l",           "m",
                                               "n",           "o",
                                               "p",           "q",
                                               "r",           "s",
                                               "t",           "u",
                                               "v",           "w",
                                               "x",           "y",
                                               "z",           "braceleft",
                                               "bar",         "braceright",
                                               "asciitilde"};
// Position is meaning here: entry i belongs to code 160 + i, so Agrave at index 32 is code 192 and
// ydieresis at index 95 is code 255. Dropping or swapping a name shifts the codes after it. Too
// many names fail to compile because of the fixed size, but one too few leaves a null last entry
// without an error. Two names also occur in latin1_low: space, for the no-break space at 160, and
// hyphen, for the soft hyphen at 173. A search from name to code thus has two answers for them, 32
// or 160 and 45 or 173.
inline constexpr const char *latin1_high[96] = {"space",
                                                "exclamdown",
                                                "cent",
                                                "sterling",
                                                "currency",
                                                "yen",
                                                "brokenbar",
                                                "section",
                                                "dieresis",
                                                "copyright",
                                                "ordfeminine",
                                                "guillemotleft",
                                                "logicalnot",
                                                "hyphen",
                                                "registered",
                                                "macron",
                                                "degree",
                                                "plusminus",
                                                "twosuperior",
                                                "threesuperior",
                                                "acute",
                                                "mu",
                                                "paragraph",
                                                "periodcentered",
                                                "cedilla",
                                                "onesuperior",
                                                "ordmasculine",
                                                "guillemotright",
                                                "onequarter",
                                                "onehalf",
                                                "threequarters",
                                                "questiondown",
                                                "Agrave",
                                                "Aacute",
                                                "Acircumflex",
                                                "Atilde",
                                                "Adieresis",
                                                "Aring",
                                                "AE",
                                                "Ccedilla",
                                                "Egrave",
                                                "Eacute",
                                                "Ecircumflex",
                                                "Edieresis",
                                                "Igrave",
                                                "Iacute",
                                                "Icircumflex",
                                                "Idieresis",
                                                "Eth",
                                                "Ntilde",
                                                "Ograve",
                                                "Oacute",
                                                "Ocircumflex",
                                                "Otilde",
                                                "Odieresis",
                                                "multiply",
                                                "Oslash",
                                                "Ugrave",
                                                "Uacute",
                                                "Ucircumflex",
                                                "Udieresis",
                                                "Yacute",
                                                "Thorn",
                                                "germandbls",
                                                "agrave",
                                                "aacute",
                                                "acircumflex",
                                                "atilde",
                                                "adieresis",
                                                "aring",
                                                "ae",
                                                "ccedilla",
                                                "egrave",
                                                "eacute",
                                                "ecircumflex",
                                                "edieresis",
                                                "igrave",
                                                "iacute",
                                                "icircumflex",
                                                "idieresis",
                                                "eth",
                                                "ntilde",
                                                "ograve",
                                                "oacute",
                                                "ocircumflex",
                                                "otilde",
                                                "odieresis",
                                                "divide",
                                                "oslash",
                                                "ugrave",
                                                "uacute",
                                                "ucircumflex",
                                                "udieresis",
                                                "yacute",
                                                "thorn",
                                                "ydieresis"};

// The glyph name of a code in the Latin-1 encoding, or null for the
// control codes that have none.
constexpr const char *latin1_glyph(unsigned code) {
  // The bounds match the array sizes: 127 - 32 is 95 and 256 - 160 is 96, so no index leaves its
  // array. Code 65 reads latin1_low[33], "A"; code 233 reads latin1_high[73], "eacute". Codes 0 to
  // 31, 127 to 159 and anything from 256 up give null, which callers must expect. The parameter is
  // unsigned, so a negative plain char turns into a huge number and gives null as well: a byte of
  // 233 held in a signed char is -23. Convert bytes to unsigned char before calling.
  return code >= 32 && code < 127    ? latin1_low[code - 32]
         : code >= 160 && code < 256 ? latin1_high[code - 160]
                                     : nullptr;
}

// The outline file of a font, found through fontconfig (the directory
// above when fontconfig has no configuration); "" when none is found.
std::string ps_outline_file(const PsFontFile &font);

}  // namespace vx

#endif
