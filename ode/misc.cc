// The integration driver: preparing the symbol table, choosing the initial
// step and the method, and restoring the last accepted point afterwards.
#include "misc.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "expr.h"
#include "float.h"
#include "global.h"
#include "progname.h"
#include "prt.h"
#include "sym.h"
#include "xmalloc.h"

namespace {

const char indep_name[] = "(indep)";

// The derivative queues of the running integration, translated once per
// run; entry i belongs to the i-th variable of dqueue and is null for a
// queue that eval runs.
einsn *code = nullptr;
int code_count = 0, code_room = 0;
std::vector<const einsn *> programs;

void translate_queues() {
  std::vector<int> offsets;
  code_count = 0;
  for (symbol *sp = dqueue; sp != nullptr; sp = sp->next) {
    const int start = code_count;
    offsets.push_back(ecompile(sp->expr, &code, &code_count, &code_room) ? start : -1);
  }
  programs.clear();
  for (int offset : offsets) programs.push_back(offset >= 0 ? code + offset : nullptr);
}

void remove_print_cells(const symbol *sp) {
  for (pcell **pp = &pqueue; *pp != nullptr;) {
    if ((*pp)->sym == sp) {
      pcell *dead = *pp;
      *pp = dead->next;
      dead->next = nullptr;
      pfree(dead);
    } else {
      pp = &(*pp)->next;
    }
  }
}

bool has_print_cell(const symbol *sp) {
  for (const pcell *pp = pqueue; pp != nullptr; pp = pp->next)
    if (pp->sym == sp) return true;
  return false;
}

}  // namespace

namespace {
void exit_program(int status) { std::exit(status); }
}  // namespace

void (*panic_exit)(int status) = exit_program;

void panic(const char *message) {
  std::fprintf(stderr, "%s panic: %s\n", progname, message);
  panic_exit(1);
  std::abort();
}

void panicn(const char *format, int n) {
  std::fprintf(stderr, "%s panic: ", progname);
  std::fprintf(stderr, format, n);
  std::fputc('\n', stderr);
  panic_exit(1);
  std::abort();
}

int check() {
  for (symbol **pp = &symtab; *pp != nullptr; pp = &(*pp)->next)
    if (samename(*pp, indep_name)) {
      symbol *dead = *pp;
      *pp = dead->next;
      remove_print_cells(dead);
      sfree(dead);
      break;
    }

  symbol *found = nullptr;
  for (symbol *sp = symtab; sp != nullptr; sp = sp->next) {
    if (sp->flags & (SVALUE | SPRIME)) continue;
    if (found == nullptr) {
      found = sp;
      continue;
    }
    std::fprintf(stderr, "%s: both `%.*s' and `%.*s' are independent\n", progname, NAMMAX, sp->name,
                 NAMMAX, found->name);
    return 0;
  }

  if (found == nullptr) {
    found = salloc();
    std::memcpy(found->name, indep_name, sizeof indep_name - 1);
  } else if (found != symtab) {
    symbol **pp = &symtab;
    while (*pp != found) pp = &(*pp)->next;
    *pp = found->next;
    found->next = symtab;
    symtab = found;
  }

  if (!sawprint && !has_print_cell(found)) {
    pcell *cell = palloc();
    cell->sym = found;
    cell->type = P_VALUE;
    cell->next = pqueue;
    pqueue = cell;
  }
  found->expr = exprone;

  for (symbol *sp = symtab; sp != nullptr; sp = sp->next) {
    if ((sp->flags & (SVALUE | SPRIME)) == SVALUE) {
      sp->expr = exprzero;
      sp->flags |= SPRIME;
    } else if ((sp->flags & (SVALUE | SPRIME)) == SPRIME) {
      sp->value[0] = 0;
      sp->flags |= SVALUE;
    }
  }
  dqueue = symtab->next;
  return 1;
}

void defalt() {
  if (!sawfrom) tfrom = tstart;
  if (!sawevery) tevery = 1;
  if ((tstart > tstop && tstep > 0) || (tstart < tstop && tstep < 0)) tstep = -tstep;
  printnum = false;
}

void startstep() {
  if (!hflag) hmax = std::fabs((tstop - tstart) * 0.5);
  double h = std::fabs((tstop - tstart) * 0.5);
  if (h > hmax) h = hmax;
  if (h < hmin) h = hmin;
  // An infinite bound from the command line must not stall the halving.
  if (std::isinf(h)) h = 0.5;
  while (h >= 0.5) h *= 0.5;
  while (tstart + h == tstart) h *= 2;
  tstep = h;
}

void field() {
  const einsn *const *prog = programs.data();
  for (symbol *sp = dqueue; sp != nullptr; sp = sp->next, prog++) {
    fsp = sp;
    const einsn *code = *prog;
    if (code == nullptr)
      sp->prime[0] = eval(sp->expr);
    else if (code->op == O_CONST)  // a constant derivative, as of every constant
      sp->prime[0] = code->c;
    else
      sp->prime[0] = erun(code);
  }
  fsp = nullptr;
}

void shift_history(long depth) {
  for (symbol *sp = symtab; sp != nullptr; sp = sp->next) {
    for (long j = depth; j >= 1; j--) {
      sp->value[j + 1] = sp->value[j];
      sp->prime[j + 1] = sp->prime[j];
    }
    sp->value[1] = sp->value[0];
    sp->prime[1] = sp->prime[0];
  }
}

void keep_point() {
  for (symbol *sp = dqueue; sp != nullptr; sp = sp->next) {
    sp->value[1] = sp->value[0];
    sp->prime[1] = sp->prime[0];
  }
}

bool fixed_end(double t) {
  const double h = tstep;
  return h > 0 ? t - h * 0.0625 >= tstop : t - h * 0.0625 <= tstop;
}

bool reached(double t) { return tstep > 0 ? t >= tstop : t <= tstop; }

bool short_of_end(double t) { return tstep > 0 ? t < tstop : t > tstop; }

void trivial() {
  it = 0;
  symtab->value[0] = symtab->value[1] = tstart;
  field();
  keep_point();
  printq();
}

void solve() {
  if (!check()) return;
  defalt();
  if (tflag) title();
  std::fflush(stderr);
  setflt();
  // A final pass of zero length leaves tstep at 0; a constant step must
  // survive for the next step statement.
  const double given_step = tstep;
  // Until a point is accepted the starting point is the last accepted one,
  // so a run abandoned at once leaves every value as it was.
  for (symbol *sp = symtab; sp != nullptr; sp = sp->next) {
    sp->value[1] = sp->value[0];
    sp->prime[1] = sp->prime[0];
  }
  translate_queues();
  inrun = true;
  if (sigsetjmp(mark, 1) == 0) {
    const bool adaptive = !conflag || eflag || rflag || prerr;
    if (tstart == tstop)
      trivial();
    else if (algorithm == 0)
      eu();
    else if (algorithm == 1)
      adaptive ? ama() : am();
    else
      adaptive ? rka() : rk();
  }
  inrun = false;
  programs.clear();
  resetflt();
  std::fputc('\n', stdout);
  std::fflush(stdout);
  check_output();
  fsp = nullptr;
  if (conflag) tstep = given_step;
  for (symbol *sp = symtab; sp != nullptr; sp = sp->next) {
    sp->value[0] = sp->value[1];
    sp->prime[0] = sp->prime[1];
  }
}
