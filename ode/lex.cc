// The scanner. Input is read a line at a time, so a token or comment may be
// of any length and statements typed at a terminal run as soon as their line
// is complete.
#include "lex.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "global.h"
#include "progname.h"
#include "xmalloc.h"

lexval *yylval = nullptr;
int curline = 1;

namespace {

std::FILE *input = stdin;
std::string line;     // the current line, with its newline unless it is the last
std::size_t pos = 0;  // next character of `line`

struct keyword {
  const char *text;
  int token;
};

// Reserved words: the statement keywords and the function names.
const keyword keywords[] = {
    {"every", EVERY},     {"from", FROM},    {"print", PRINT}, {"step", STEP},
    {"examine", EXAMINE}, {"abs", ABS},      {"sqrt", SQRT},   {"exp", EXP},
    {"log10", LOG10},     {"ln", LOG},       {"log", LOG},     {"sin", SIN},
    {"cos", COS},         {"tan", TAN},      {"asinh", ASINH}, {"acosh", ACOSH},
    {"atanh", ATANH},     {"asin", ASIN},    {"acos", ACOS},   {"atan", ATAN},
    {"sinh", SINH},       {"cosh", COSH},    {"tanh", TANH},   {"floor", FLOOR},
    {"ceil", CEIL},       {"besj0", J0},     {"besj1", J1},    {"besy0", Y0},
    {"besy1", Y1},        {"erfc", ERFC},    {"erf", ERF},     {"inverf", INVERF},
    {"lgamma", LGAMMA},   {"gamma", GAMMA},  {"norm", NORM},   {"invnorm", INVNORM},
    {"ibeta", IBETA},     {"igamma", IGAMMA}};

bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Reads the next line into `line`; false at the end of the input.
bool readline() {
  line.clear();
  pos = 0;
  int c;
  while ((c = getc(input)) != EOF) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (c == EOF && std::ferror(input)) {
    std::fprintf(stderr, "%s: %s: %s\n", progname,
                 filename != nullptr && filename[0] != '\0' ? filename : "standard input",
                 std::strerror(errno));
    std::exit(2);
  }
  return !line.empty();
}

int at(std::size_t i) { return i < line.size() ? static_cast<unsigned char>(line[i]) : -1; }

// Length of the number at `pos`, or 0 when none starts there.
std::size_t number_length() {
  std::size_t i = pos;
  if (is_digit(at(i))) {
    while (is_digit(at(i))) i++;
    if (at(i) == '.') {
      i++;
      while (is_digit(at(i))) i++;
    }
  } else if (at(i) == '.' && is_digit(at(i + 1))) {
    i++;
    while (is_digit(at(i))) i++;
  } else {
    return 0;
  }
  if (at(i) == 'e' || at(i) == 'E') {
    std::size_t j = i + 1;
    if (at(j) == '+' || at(j) == '-') j++;
    if (is_digit(at(j))) {
      while (is_digit(at(j))) j++;
      i = j;
    }
  }
  return i - pos;
}

int identifier() {
  std::size_t end = pos;
  while (is_letter(at(end)) || is_digit(at(end))) end++;
  const std::string_view text(line.data() + pos, end - pos);
  pos = end;
  if (text == "PI") {
    yylval = lalloc();
    yylval->num = 3.141592653589793;
    return NUMBER;
  }
  for (const keyword &k : keywords)
    if (text == k.text) return k.token;
  yylval = lalloc();
  std::memcpy(yylval->name, text.data(), text.size() < NAMMAX ? text.size() : NAMMAX);
  return IDENT;
}

int badchar(int c) {
  if (c >= 32 && c <= 126)
    std::fprintf(stderr, "%s:%s:%d: bad char '%c'\n", progname, filename, curline, c);
  else
    std::fprintf(stderr, "%s:%s:%d: bad char '\\%02o'\n", progname, filename, curline, c);
  // A NUL byte must not read as the end of the input.
  return c != 0 ? c : 257;
}

}  // namespace

void lex_input(std::FILE *in) {
  input = in;
  line.clear();
  pos = 0;
}

std::FILE *lex_stream() { return input; }

lexval *lalloc() {
  lexval *lp = static_cast<lexval *>(xmalloc(sizeof(lexval)));
  std::memset(lp, 0, sizeof(lexval));
  lp->num = 0;
  lp->line = 0;
  return lp;
}

void lfree(lexval *lp) { std::free(lp); }

int yylex() {
  for (;;) {
    if (pos >= line.size()) {
      if (!line.empty() && line.back() != '\n') {
        // The end of a file ends the statement its last line began, as a
        // newline would.
        line.clear();
        pos = 0;
        yylval = lalloc();
        yylval->line = curline;
        return SEP;
      }
      if (readline()) continue;
      if (yywrap() != 0) return 0;
      continue;
    }
    const int c = at(pos);
    switch (c) {
      case '#':
        // A comment runs to the newline, which stays to end the statement;
        // without a newline the '#' belongs to no token.
        if (line.back() == '\n') {
          pos = line.size() - 1;
          continue;
        }
        pos++;
        return badchar(c);
      case '\\':
        if (at(pos + 1) == '\n') {
          pos += 2;
          curline++;
          continue;
        }
        pos++;
        return badchar(c);
      case ' ':
      case '\t': pos++; continue;
      case ';':
      case '\n':
        pos++;
        yylval = lalloc();
        yylval->line = curline;
        if (c == '\n') curline++;
        return SEP;
      case '!':
      case '\'':
      case '(':
      case ')':
      case '*':
      case '+':
      case ',':
      case '-':
      case '/':
      case '=':
      case '?':
      case '^':
      case '~': pos++; return c;
      default: break;
    }
    if (c == '.' && pos == 0 && input == stdin && at(pos + 1) == '\n') {
      pos++;  // the lone dot ends the input; its newline stays unread
      return -1;
    }
    if (is_letter(c)) return identifier();
    if (const std::size_t n = number_length(); n > 0) {
      const std::string text(line, pos, n);
      pos += n;
      yylval = lalloc();
      yylval->num = std::strtod(text.c_str(), nullptr);
      return NUMBER;
    }
    pos++;
    return badchar(c);
  }
}
