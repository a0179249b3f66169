// Parsing label escapes into tokens.
#include "escapes.h"

#include <cstring>
#include <string>

namespace vx {

namespace {

// Turns the text of a label into a flat list of tokens. The text is first decoded into units,
// which are flattened to one byte each so that escapes can be matched on plain characters. At each
// backslash the scan offers what follows to a matcher, which tries the fixed forms first and the
// tables after them, and appends one token when it succeeds. A backslash that starts no complete
// escape stays in the output as an ordinary character, and the scan goes on with the character
// after it.
enum Target { in_font, in_symbol };

// A two-character escape name, case-sensitive, with room for the terminator. The search takes the
// first match and runs after the fixed forms, so a new name must not repeat one of theirs, such as
// "sp", "r2" or "fB".
struct NamedSymbol {
  char name[3];
  Target target;
  unsigned char code;  // ISO Latin-1 in the font, or Symbol encoding
};

// Greek letters are taken from the symbol font, whose layout puts each on
// its Latin transliteration; signs from ISO Latin-1 where it has them.
const NamedSymbol named_symbols[] = {
    {"*a", in_symbol, 'a'},  {"*b", in_symbol, 'b'},  {"*g", in_symbol, 'g'},
    {"*d", in_symbol, 'd'},  {"*e", in_symbol, 'e'},  {"*z", in_symbol, 'z'},
    {"*y", in_symbol, 'h'},  {"*h", in_symbol, 'q'},  {"*i", in_symbol, 'i'},
    {"*k", in_symbol, 'k'},  {"*l", in_symbol, 'l'},  {"*m", in_symbol, 'm'},
    {"*n", in_symbol, 'n'},  {"*c", in_symbol, 'x'},  {"*o", in_symbol, 'o'},
    {"*p", in_symbol, 'p'},  {"*r", in_symbol, 'r'},  {"*s", in_symbol, 's'},
    {"*t", in_symbol, 't'},  {"*u", in_symbol, 'u'},  {"*f", in_symbol, 'f'},
    {"*x", in_symbol, 'c'},  {"*q", in_symbol, 'y'},  {"*w", in_symbol, 'w'},
    {"*A", in_symbol, 'A'},  {"*B", in_symbol, 'B'},  {"*G", in_symbol, 'G'},
    {"*D", in_symbol, 'D'},  {"*E", in_symbol, 'E'},  {"*Z", in_symbol, 'Z'},
    {"*Y", in_symbol, 'H'},  {"*H", in_symbol, 'Q'},  {"*I", in_symbol, 'I'},
    {"*K", in_symbol, 'K'},  {"*L", in_symbol, 'L'},  {"*M", in_symbol, 'M'},
    {"*N", in_symbol, 'N'},  {"*C", in_symbol, 'X'},  {"*O", in_symbol, 'O'},
    {"*P", in_symbol, 'P'},  {"*R", in_symbol, 'R'},  {"*S", in_symbol, 'S'},
    {"*T", in_symbol, 'T'},  {"*U", in_symbol, 'U'},  {"*F", in_symbol, 'F'},
    {"*X", in_symbol, 'C'},  {"*Q", in_symbol, 'Y'},  {"*W", in_symbol, 'W'},
    {"mu", in_font, 0xD7},   {"s-", in_symbol, 'V'},  {"+-", in_font, 0xB1},
    {"de", in_font, 0xB0},   {"mi", in_symbol, '-'},  {"**", in_symbol, '*'},
    {"if", in_symbol, 0xA5}, {"pd", in_symbol, 0xB6}, {"gr", in_symbol, 0xD1},
    {"sr", in_symbol, 0xD6}, {"is", in_symbol, 0xF2}, {"<=", in_symbol, 0xA3},
    {">=", in_symbol, 0xB3}, {"!=", in_symbol, 0xB9}, {"~~", in_symbol, 0xBB},
    {"~=", in_symbol, '@'},  {"==", in_symbol, 0xBA}, {"pt", in_symbol, 0xB5},
    {"mo", in_symbol, 0xCE}, {"nm", in_symbol, 0xCF}, {"ca", in_symbol, 0xC7},
    {"cu", in_symbol, 0xC8}, {"fa", in_symbol, '"'},  {"te", in_symbol, '$'},
    {"an", in_symbol, 0xD0}, {"->", in_symbol, 0xAE}, {"<-", in_symbol, 0xAC},
    {"ua", in_symbol, 0xAD}, {"da", in_symbol, 0xAF}, {"<>", in_symbol, 0xAB},
    {"=>", in_symbol, 0xDE}, {"Ah", in_symbol, 0xC0}, {"Im", in_symbol, 0xC1},
    {"Re", in_symbol, 0xC2}, {"wp", in_symbol, 0xC3}, {"es", in_symbol, 0xC6},
    {"pr", in_symbol, 0xA2}, {"bu", in_symbol, 0xB7}, {"l<", in_symbol, 0xE1},
    {"r>", in_symbol, 0xF1}, {"su", in_symbol, 0xE5}, {"pp", in_symbol, 0xD5},
    {"md", in_font, 0xB7},   {"mt", in_font, 0xD7},   {"di", in_font, 0xF7},
    {"no", in_font, 0xAC},   {"ss", in_font, 0xDF},   {"ae", in_font, 0xE6},
    {"AE", in_font, 0xC6},   {"o/", in_font, 0xF8},   {"O/", in_font, 0xD8},
    {"oa", in_font, 0xE5},   {"Oa", in_font, 0xC5},   {"co", in_font, 0xA9},
    {"rg", in_font, 0xAE},   {"ps", in_font, 0xB6},   {"sc", in_font, 0xA7},
    {"ct", in_font, 0xA2},   {"Po", in_font, 0xA3},   {"Ye", in_font, 0xA5},
    {"!!", in_font, 0xA1},   {"??", in_font, 0xBF},   {"14", in_font, 0xBC},
    {"12", in_font, 0xBD},   {"34", in_font, 0xBE},   {"<<", in_font, 0xAB},
    {">>", in_font, 0xBB},   {"hy", in_font, 0xAD},   {"ma", in_font, 0xAF},
    {"1S", in_font, 0xB9},   {"2S", in_font, 0xB2},   {"3S", in_font, 0xB3},
    {"DH", in_font, 0xD0},   {"dh", in_font, 0xF0},   {"TH", in_font, 0xDE},
    {"th", in_font, 0xFE},   {"y:", in_font, 0xFF},
};

// Accented letters: \'a \`a \^a \:a \~a \,c and their capitals.
struct AccentRow {
  // The two arrays run in parallel: the code for letters[i] is codes[i]. No length is stored, so
  // codes needs an entry for each letter. For \'e the letter is at index 1, which gives 0xE9.
  char accent;
  const char *letters;
  const unsigned char *codes;
};
const unsigned char acute_codes[] = {0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xFD,
                                     0xC1, 0xC9, 0xCD, 0xD3, 0xDA, 0xDD};
const unsigned char grave_codes[] = {0xE0, 0xE8, 0xEC, 0xF2, 0xF9, 0xC0, 0xC8, 0xCC, 0xD2, 0xD9};
const unsigned char circ_codes[] = {0xE2, 0xEA, 0xEE, 0xF4, 0xFB, 0xC2, 0xCA, 0xCE, 0xD4, 0xDB};
const unsigned char dier_codes[] = {0xE4, 0xEB, 0xEF, 0xF6, 0xFC, 0xC4, 0xCB, 0xCF, 0xD6, 0xDC};
const unsigned char tilde_codes[] = {0xE3, 0xF1, 0xF5, 0xC3, 0xD1, 0xD5};
const unsigned char cedil_codes[] = {0xE7, 0xC7};
const AccentRow accent_rows[] = {
    {'\'', "aeiouyAEIOUY", acute_codes}, {'`', "aeiouAEIOU", grave_codes},
    {'^', "aeiouAEIOU", circ_codes},     {':', "aeiouAEIOU", dier_codes},
    {'~', "anoANO", tilde_codes},        {',', "cC", cedil_codes},
};

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Valid only for characters that is_hex accepts. Setting bit 0x20 folds capitals onto small
// letters, so 'B' and 'b' both give 11.
unsigned hex_value(char c) {
  return c <= '9' ? static_cast<unsigned>(c - '0') : static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

// Tries the escape that begins at s (just after a backslash); returns the
// number of bytes it takes, 0 when s begins no complete escape.
std::size_t escape(const char *s, std::vector<TextToken> &out) {
  // The second character is read only when the first is not the terminator, which keeps the read
  // inside the string.
  char a = s[0], b = a ? s[1] : '\0';
  // Tested before the check for two characters, so that a doubled backslash also works at the very
  // end of a label.
  if (a == '\\') {
    out.push_back({TextOp::byte, '\\', 0});
    return 1;
  }
  if (a == '\0' || b == '\0') return 0;
  if (a == '#' && b == 'J') {
    unsigned v = 0;
    // Exactly four hex digits must follow. The terminator is not one, so a short string leaves the
    // loop before anything past its end is read, and no token has been added yet. "#J2121" gives
    // 0x2121.
    for (int i = 2; i < 6; i++) {
      char c = s[i];
      if (!is_hex(c)) return 0;
      v = v * 16 + hex_value(c);
    }
    out.push_back({TextOp::jis, v, 0});
    return 6;
  }
  struct Simple {
    char name[3];
    TextOp op;
  };
  static const Simple simple[] = {
      {"sp", TextOp::sup_begin}, {"ep", TextOp::sup_end}, {"sb", TextOp::sub_begin},
      {"eb", TextOp::sub_end},   {"mk", TextOp::mark},    {"rt", TextOp::back_to_mark},
  };
  for (const Simple &e : simple)
    if (e.name[0] == a && e.name[1] == b) {
      out.push_back({e.op, 0, 0});
      return 2;
    }
  // strchr also finds the terminator, hence the test of b. The digit is the divisor of the em:
  // "r4" moves by 0.25 and "l2" by -0.5. Other names in r or l, such as "rg", go on to the table.
  if ((a == 'r' || a == 'l') && std::strchr("12468", b) && b) {
    double em = 1.0 / (b - '0');
    out.push_back({TextOp::move, 0, a == 'r' ? em : -em});
    return 2;
  }
  if (a == 'f' && b && std::strchr("RIBX0P", b)) {
    out.push_back({TextOp::font_style, static_cast<unsigned>(b), 0});
    return 2;
  }
  for (const NamedSymbol &n : named_symbols)
    if (n.name[0] == a && n.name[1] == b) {
      out.push_back({n.target == in_symbol ? TextOp::symbol : TextOp::byte, n.code, 0});
      return 2;
    }
  // A letter that its accent's row does not list matches nothing, and the escape is refused as a
  // whole.
  for (const AccentRow &r : accent_rows)
    if (r.accent == a)
      if (const char *p = std::strchr(r.letters, b); p && b) {
        out.push_back({TextOp::byte, r.codes[p - r.letters], 0});
        return 2;
      }
  return 0;
}

}  // namespace

std::vector<TextToken> parse_label(const char *text, TextEncoding encoding) {
  std::vector<TextToken> out;
  if (text == nullptr) return out;
  std::vector<TextUnit> units = decode_label(text, encoding);
  out.reserve(units.size());  // a token a unit at most
  // The escapes are read from the units' bytes; a decoded character stands
  // as a byte that begins and continues no escape.
  std::string bytes;
  bytes.reserve(units.size());
  for (const TextUnit &u : units) bytes.push_back(u.unicode ? '\x01' : static_cast<char>(u.c));
  const char *start = bytes.c_str();
  for (const char *s = start; *s;) {
    if (*s == '\\') {
      if (std::size_t n = escape(s + 1, out)) {
        // The count leaves out the backslash, hence the extra 1: "\*a" returns 2 and moves the
        // scan on by 3.
        s += 1 + n;
        continue;
      }
    }
    // The value comes from the unit, since the byte string holds only a placeholder for a decoded
    // character. An unknown escape such as "\zz" ends up here too and gives three byte tokens,
    // backslash included.
    const TextUnit &u = units[static_cast<std::size_t>(s - start)];
    out.push_back({u.unicode ? TextOp::unicode : TextOp::byte, static_cast<unsigned>(u.c), 0});
    s++;
  }
  return out;
}

}  // namespace vx
