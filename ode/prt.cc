// Output of result rows. Numbers are formatted with std::to_chars, which
// gives the same bytes as the printf conversions "%.7g" and "%.*e" without
// parsing a format for every number.
#include "prt.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "global.h"
#include "misc.h"
#include "output.h"
#include "sym.h"

const char *const ode_output_error_format = "%s: standard output: %s\n";

void check_output() {
  if (stdout_failed()) exit_output_error(ode_output_error_format);
}

namespace {

// Room for the widest field: padding to fwd (at most 26) or 7 significant
// digits in exponent form, with sign.
constexpr std::size_t field_room = 64;

double quantity(const pcell *pp) {
  const symbol *sp = pp->sym;
  switch (pp->type) {
    case P_VALUE: return sp->value[0];
    case P_PRIME: return sp->prime[0];
    case P_SSERR: return sp->sserr;
    case P_ACERR: return sp->acerr;
    case P_ABERR: return sp->aberr;
    default: panicn("bad cell spec (%d) in printq()", pp->type);
  }
}

// Rows are flushed one by one so that a terminal or a pipe sees each as soon
// as it is computed; a file or /dev/null gets the same bytes through the
// buffer, which solve flushes at the end of every run.
bool flush_each_row() {
  static int answer = -1;
  if (answer < 0) {
    struct stat st;
    answer = 1;
    if (fstat(fileno(stdout), &st) == 0 &&
        (S_ISREG(st.st_mode) || (S_ISCHR(st.st_mode) && !isatty(fileno(stdout)))))
      answer = 0;
  }
  return answer == 1;
}

void printrow() {
  static char *row = nullptr;
  static std::size_t room = 0;
  std::size_t cells = 0;
  for (const pcell *pp = pqueue; pp != nullptr; pp = pp->next) cells++;
  if (room < cells * (field_room + 1) + 1) {
    delete[] row;
    room = cells * (field_room + 1) + 1;
    row = new char[room];
  }
  std::size_t n = 0;
  for (const pcell *pp = pqueue; pp != nullptr; pp = pp->next) {
    if (pp != pqueue) row[n++] = ' ';
    n += fmtval(row + n, quantity(pp));
  }
  row[n++] = '\n';
  std::fwrite(row, 1, n, stdout);
  if (flush_each_row()) std::fflush(stdout);
  check_output();
}

}  // namespace

std::size_t fmtval(char *buf, double x) {
  if (prec >= 0) {
    char text[field_room];
    const auto r = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, prec);
    const std::size_t len = static_cast<std::size_t>(r.ptr - text);
    const std::size_t pad = fwd > 0 && len < static_cast<std::size_t>(fwd) ? fwd - len : 0;
    std::memset(buf, ' ', pad);
    std::memcpy(buf + pad, text, len);
    return pad + len;
  }
  std::size_t n = 0;
  if (x < 0) {
    buf[n++] = '-';
    x = -x;
  }
  char text[field_room];
  const auto r = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 7);
  if (text[0] == '.') buf[n++] = '0';
  const std::size_t len = static_cast<std::size_t>(r.ptr - text);
  std::memcpy(buf + n, text, len);
  return n + len;
}

void prval(double x) {
  char buf[2 * field_room];
  std::fwrite(buf, 1, fmtval(buf, x), stdout);
}

void printq() {
  const double t = symtab->value[0];
  const double h = tstep;
  if (!printnum) {
    if (h > 0 ? t >= tfrom - h * 0.0625 : t <= tfrom - h * 0.0625) printnum = true;
  }
  if (printnum && it % tevery == 0)
    printrow();
  else if (h > 0 ? t >= tstop - h * 0.0625 : t <= tstop - h * 0.0625)
    printrow();
  // The step counter starts over where a 32-bit count would end.
  if (it == 2147483647) it = 0;
}

void title() {
  for (const pcell *pp = pqueue; pp != nullptr; pp = pp->next) {
    static const char suffix[] = {' ', '\'', '?', '~', '!'};
    if (pp->type < 0 || pp->type > 4) panicn("bad cell spec (%d) in title()", pp->type);
    if (pp != pqueue) std::fputc(' ', stdout);
    std::printf(" %*.*s%c", fwd - 2, NAMMAX, pp->sym->name, suffix[pp->type]);
  }
  std::fputc('\n', stdout);
  std::fflush(stdout);
  check_output();
}
