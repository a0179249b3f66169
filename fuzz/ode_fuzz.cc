// Feeds arbitrary bytes to ode as its program: scanner, parser, queue
// building, evaluation, examine, print and bounded integrations. The corpus
// is replayed by tests/unit/ode.
//
// Integrations are run only when every step statement has plain numeric
// arguments spanning at most 10 with steps of at least 1e-3 of the span,
// and the smallest adaptive step is 1e-3, so that no input runs for long.
// Panics (which end the program) return here instead.
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ode/expr.h"
#include "ode/float.h"
#include "ode/global.h"
#include "ode/gram.h"
#include "ode/lex.h"
#include "ode/misc.h"
#include "ode/sym.h"

namespace {

std::jmp_buf panic_return;

void return_from_panic(int) { std::longjmp(panic_return, 1); }

std::FILE *open_input(const std::uint8_t *data, std::size_t size) {
  return fmemopen(const_cast<std::uint8_t *>(data), size, "rb");
}

struct lexed {
  int code;
  double num;
};

// True when every step statement is small enough to run.
bool bounded_steps(const std::uint8_t *data, std::size_t size) {
  std::FILE *in = open_input(data, size);
  if (in == nullptr) return false;
  lex_input(in);
  filename = "fuzz";
  std::vector<lexed> toks;
  for (;;) {
    yylval = nullptr;
    const int code = yylex();
    double num = 0;
    if (yylval != nullptr) {
      if (code == NUMBER) num = yylval->num;
      lfree(yylval);
      yylval = nullptr;
    }
    if (code <= 0 || lex_stream() != in) break;
    toks.push_back({code, num});
  }
  if (lex_stream() == in) std::fclose(in);
  lex_input(stdin);
  for (std::size_t i = 0; i < toks.size(); i++) {
    if (toks[i].code != STEP) continue;
    double args[3] = {0, 0, 0};
    int n = 0;
    std::size_t j = i + 1;
    for (;;) {
      double sign = 1;
      if (j < toks.size() && toks[j].code == '-') sign = -1, j++;
      if (j >= toks.size() || toks[j].code != NUMBER || n == 3) return false;
      args[n++] = sign * toks[j++].num;
      if (j < toks.size() && toks[j].code == ',') {
        j++;
        continue;
      }
      break;
    }
    if (j >= toks.size() || toks[j].code != SEP || n < 2) return false;
    const double span = std::fabs(args[1] - args[0]);
    if (!(span <= 10)) return false;
    if (n == 3 && !(std::fabs(args[2]) >= 1e-3 * span)) return false;
  }
  return true;
}

void reset_state() {
  while (symtab != nullptr) {
    symbol *next = symtab->next;
    sfree(symtab);
    symtab = next;
  }
  pfree(pqueue);
  pqueue = nullptr;
  dqueue = fsp = nullptr;
  algorithm = 2;
  conflag = false;
  tstep = 0;
  prec = -1;
  fwd = 0;
  hmin = 1e-3;
  hmax = 0.5;
  hflag = false;
  sawprint = sawevery = sawfrom = erritem = prerr = false;
  tevery = 1;
  curline = 1;
  inrun = false;
  resetflt();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static std::FILE *quiet = std::fopen("/dev/null", "w");
  static std::FILE *empty = std::fopen("/dev/null", "r");
  if (size == 0) return 0;
  std::FILE *saved_stdout = stdout, *saved_stderr = stderr, *saved_stdin = stdin;
  stdout = quiet;
  stderr = quiet;
  // After the buffer the scanner goes on with standard input: let it be empty.
  stdin = empty;
  panic_exit = return_from_panic;
  if (bounded_steps(data, size)) {
    reset_state();
    std::FILE *in = open_input(data, size);
    if (in != nullptr) {
      lex_input(in);
      filename = "fuzz";
      if (setjmp(panic_return) == 0) yyparse();
      // At the end of the buffer yywrap closed it; a panic or a lone dot
      // may have left it open.
      if (lex_stream() == in) std::fclose(in);
      lex_input(empty);
    }
    reset_state();
  }
  clearerr(empty);
  stdout = saved_stdout;
  stderr = saved_stderr;
  stdin = saved_stdin;
  return 0;
}
