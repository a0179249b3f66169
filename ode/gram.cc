// The statement parser. Statements are recognised by recursive descent and
// expressions by operator precedence on explicit stacks, so neither the
// nesting depth nor the length of a statement is bounded by the call stack.
// A statement that cannot be parsed is skipped up to its separator and
// reported once.
#include "gram.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "expr.h"
#include "global.h"
#include "lex.h"
#include "misc.h"
#include "prt.h"
#include "progname.h"
#include "specfun.h"
#include "sym.h"

namespace {

// The lookahead token, with the contents of its value record.
struct token {
  // Zero or less marks the end of the input: the scanner returns 0 at the end and -1 for a lone
  // dot, and a NUL byte comes back as 257, so it is not taken for either.
  int code;
  double num;
  // One byte longer than the scanner's limit, so that a name filling all NAMMAX characters still
  // ends in a NUL.
  char name[NAMMAX + 1];
  // Set for SEP alone; other tokens leave it 0, which is why errors are reported only once the
  // separator is the lookahead.
  int line;
};

// Shared by all the parsing functions: each starts with its first unread token here and leaves
// here the token it did not consume.
token tok;
ecell *assigning = nullptr;  // the queue of the assignment being evaluated

// Copies what the scanner left in yylval and frees the record, so no parsing function ever owns
// one. The previous token is overwritten, so a name needed later must be copied out first.
void advance() {
  yylval = nullptr;
  tok.code = yylex();
  tok.num = 0;
  tok.name[0] = '\0';
  tok.line = 0;
  if (yylval != nullptr) {
    if (tok.code == NUMBER) tok.num = yylval->num;
    if (tok.code == IDENT) {
      std::memcpy(tok.name, yylval->name, NAMMAX);
      tok.name[NAMMAX] = '\0';
    }
    if (tok.code == SEP) tok.line = yylval->line;
    lfree(yylval);
    yylval = nullptr;
  }
}

bool at_end() { return tok.code <= 0; }

void statement_error(int line, const char *message) {
  std::fprintf(stderr, "%s:%s:%d: %s\n", progname, filename, line, message);
}

// Skips to the end of a bad statement and reports it there; a statement
// cut off by the end of the input is dropped without a word.
void recover() {
  while (!at_end() && tok.code != SEP) advance();
  if (at_end()) return;
  statement_error(tok.line, "syntax error");
  // Steps over the separator, so that the next statement starts clean.
  advance();
}

// The result 0 means "not a function", which works because operation codes start at 1. IGAMMA and
// IBETA must be listed although close_group never uses their codes, since operand() recognises
// function names by this test.
int function_op(int code) {
  switch (code) {
    case ABS: return O_ABS;
    case SQRT: return O_SQRT;
    case EXP: return O_EXP;
    case LOG: return O_LOG;
    case LOG10: return O_LOG10;
    case SIN: return O_SIN;
    case COS: return O_COS;
    case TAN: return O_TAN;
    case ASIN: return O_ASIN;
    case ACOS: return O_ACOS;
    case ATAN: return O_ATAN;
    case SINH: return O_SINH;
    case COSH: return O_COSH;
    case TANH: return O_TANH;
    case ASINH: return O_ASINH;
    case ACOSH: return O_ACOSH;
    case ATANH: return O_ATANH;
    case FLOOR: return O_FLOOR;
    case CEIL: return O_CEIL;
    case J0: return O_J0;
    case J1: return O_J1;
    case Y0: return O_Y0;
    case Y1: return O_Y1;
    case LGAMMA: return O_LGAMMA;
    case GAMMA: return O_GAMMA;
    case ERF: return O_ERF;
    case ERFC: return O_ERFC;
    case INVERF: return O_INVERF;
    case NORM: return O_NORM;
    case INVNORM: return O_INVNORM;
    case IGAMMA: return O_IGAMMA;
    case IBETA: return O_IBETA;
    default: return 0;
  }
}

int arity(int code) { return code == IGAMMA ? 2 : code == IBETA ? 3 : 1; }

// Operands of expressions that may mention variables: expression queues.
struct queue_ops {
  using value = equeue;
  static constexpr bool allows_names = true;
  static value number(double x) { return eq_const(x); }
  static value name(const char *s) { return eq_var(lookup(s)); }
  static value binary(int op, value l, value r) { return eq_binary(op, l, r); }
  static value negate(value e) { return eq_negate(e); }
  static value func1(int op, value e) { return eq_func1(op, e); }
  static value func2(value a, value x) { return eq_igamma(a, x); }
  static value func3(value a, value b, value x) { return eq_ibeta(a, b, x); }
  static void release(value e) { eq_free(e); }
};

// Operands of constant expressions: computed at once.
struct const_ops {
  using value = double;
  // Makes operand() treat an identifier as a syntax error, so bounds, step sizes and counts cannot
  // depend on variables.
  static constexpr bool allows_names = false;
  static value number(double x) { return x; }
  // Never reached, but the shared template calls it behind an ordinary if, so it must exist to
  // compile.
  static value name(const char *) { return 0; }
  static value binary(int op, value l, value r) { return fold_binary(op, l, r); }
  static value negate(value e) { return -e; }
  static value func1(int op, value e) { return fold1(op, e); }
  static value func2(value a, value x) { return igamma(a, x); }
  static value func3(value a, value b, value x) { return ibeta(a, b, x); }
  static void release(value) {}
};

// The first two open a group and stay on the stack until its ')'; the last two are operators that
// can be reduced.
enum { K_LPAREN, K_FUNC, K_BINARY, K_NEGATE };

struct pending_op {
  int kind;
  int code;   // operator character or function token
  int nargs;  // arguments of a function seen so far
};

// Unary minus binds tighter than '^', so -2^2 is (-2)^2, that is 4. Meaningful only for K_BINARY
// and K_NEGATE entries.
int precedence(const pending_op &p) {
  if (p.kind == K_NEGATE) return 4;
  switch (p.code) {
    case '+':
    case '-': return 1;
    case '*':
    case '/': return 2;
    default: return 3;  // '^'
  }
}

bool is_binary(int code) {
  return code == '+' || code == '-' || code == '*' || code == '/' || code == '^';
}

// Keeps finished values on one stack and waiting operators and groups on another. An operator is
// applied once the next token shows that its right operand is complete. Ops decides whether
// applying means building a queue or computing a number. An object serves for one parse.
template <typename Ops>
class expression_parser {
 public:
  using value = typename Ops::value;

  // After a failed parse the partial results are still on the stack and are released here; after a
  // successful one the stack is empty.
  ~expression_parser() {
    for (value &v : operands) Ops::release(v);
  }

  // Parses an expression starting at the lookahead; it ends before the
  // first token that cannot continue it. False on a syntax error.
  bool parse(value *result) {
    // Each round needs an operand. In the inner loop, break asks for another operand and continue
    // looks for what follows the group just closed.
    for (;;) {
      if (!operand()) return false;
      // After an operand: operators, closing parentheses and argument commas.
      for (;;) {
        if (is_binary(tok.code)) {
          pending_op op{K_BINARY, tok.code, 0};
          // Applies waiting operators that bind at least as tightly, stopping at a group. Equal
          // precedence groups to the left, so 2-3-4 gives -1-4 = -5, but '^' waits and groups to
          // the right, so 2^3^2 is 2^9 = 512.
          while (!ops.empty() && (ops.back().kind == K_BINARY || ops.back().kind == K_NEGATE) &&
                 (precedence(ops.back()) > precedence(op) ||
                  (precedence(ops.back()) == precedence(op) && op.code != '^')))
            reduce();
          ops.push_back(op);
          advance();
          break;
        }
        if (tok.code == ')') {
          if (!close_group()) return false;
          advance();
          continue;
        }
        // A comma outside all groups is not consumed: it ends the expression, which is how step
        // separates its values.
        if (tok.code == ',' && open_groups > 0) {
          reduce_group();
          pending_op &f = ops.back();
          // Refuses a comma in plain parentheses and one argument too many: in sin(1,2) nargs is
          // already 1, the arity of sin.
          if (f.kind != K_FUNC || f.nargs >= arity(f.code)) return false;
          f.nargs++;
          advance();
          break;
        }
        if (open_groups > 0) return false;
        while (!ops.empty()) reduce();
        *result = operands.back();
        // Ownership passes to the caller, so the value must leave the stack before the destructor
        // runs.
        operands.pop_back();
        return true;
      }
    }
  }

 private:
  std::vector<value> operands;
  std::vector<pending_op> ops;
  // The number of K_LPAREN and K_FUNC entries in ops. While it is positive, reduce_group is sure
  // to meet one.
  int open_groups = 0;

  // Prefix operators, groups and one operand.
  bool operand() {
    for (;;) {
      switch (tok.code) {
        case NUMBER:
          operands.push_back(Ops::number(tok.num));
          advance();
          return true;
        case IDENT:
          if (!Ops::allows_names) return false;
          operands.push_back(Ops::name(tok.name));
          advance();
          return true;
        case '-':
          ops.push_back({K_NEGATE, '-', 0});
          advance();
          continue;
        case '(':
          ops.push_back({K_LPAREN, '(', 0});
          open_groups++;
          advance();
          continue;
        default:
          if (function_op(tok.code) == 0) return false;
          // This one entry stands for the function and its parenthesis. The count starts at 1
          // because an argument must follow: in sin() the next round meets ')' and fails.
          ops.push_back({K_FUNC, tok.code, 1});
          advance();
          if (tok.code != '(') return false;
          open_groups++;
          advance();
          continue;
      }
    }
  }

  // Removes the value before Ops consumes it, so that the destructor cannot release it a second
  // time.
  value pop() {
    value v = operands.back();
    operands.pop_back();
    return v;
  }

  // The top entry must be an operator, not a group. The right operand was pushed last and so comes
  // off first.
  void reduce() {
    const pending_op op = ops.back();
    ops.pop_back();
    if (op.kind == K_NEGATE) {
      operands.push_back(Ops::negate(pop()));
      return;
    }
    value r = pop();
    value l = pop();
    operands.push_back(Ops::binary(op.code, l, r));
  }

  // Needs an open group: the loop has no test for an empty stack and relies on the group's entry
  // to stop it.
  void reduce_group() {
    while (ops.back().kind == K_BINARY || ops.back().kind == K_NEGATE) reduce();
  }

  bool close_group() {
    if (open_groups == 0) return false;
    reduce_group();
    const pending_op g = ops.back();
    ops.pop_back();
    open_groups--;
    if (g.kind == K_LPAREN) return true;
    // Catches missing arguments, as in ibeta(1,2), where nargs is 2 and the arity 3.
    if (g.nargs != arity(g.code)) return false;
    if (g.code == IGAMMA) {
      // Arguments come off in reverse. Separate statements fix that order, which pops written
      // inside the call would not.
      value x = pop();
      value a = pop();
      operands.push_back(Ops::func2(a, x));
    } else if (g.code == IBETA) {
      value x = pop();
      value b = pop();
      value a = pop();
      operands.push_back(Ops::func3(a, b, x));
    } else {
      operands.push_back(Ops::func1(function_op(g.code), pop()));
    }
    return true;
  }
};

bool parse_expr(equeue *result) { return expression_parser<queue_ops>().parse(result); }
bool parse_cexpr(double *result) { return expression_parser<const_ops>().parse(result); }

// Halves away from zero; counts beyond the range of int are clamped.
bool every_count(double c, int *count) {
  // NaN fails both comparisons below and would reach the cast to int, which is undefined for it.
  if (std::isnan(c)) return false;
  // So 2.5 becomes trunc(3.0) = 3 and -2.5 becomes -3, while 0.4 becomes trunc(0.9) = 0 and is
  // refused below.
  const double r = c > 0 ? std::trunc(c + 0.5) : std::trunc(c - 0.5);
  *count = r >= INT_MAX ? INT_MAX : r <= INT_MIN ? INT_MIN : static_cast<int>(r);
  return *count != 0;
}

// Evaluates the expression once and keeps only the number. The value is stored after the
// evaluation, so x = x + 1 reads the old x.
bool assignment(const char *name) {
  equeue e;
  if (!parse_expr(&e)) return false;
  // Tested before evaluating, so trailing junk leaves the variable's value unchanged.
  if (tok.code != SEP) {
    eq_free(e);
    return false;
  }
  symbol *sp = lookup(name);
  // Held where it stays reachable should the evaluation panic (a harness
  // may go on after a panic; the queue is freed at the next assignment).
  efree(assigning);
  assigning = e.first;
  const double v = eval(e.first);
  assigning = nullptr;
  sp->value[0] = v;
  sp->flags |= SVALUE;
  eq_free(e);
  advance();
  return true;
}

// Unlike an assignment, keeps the queue unevaluated: the symbol owns it until a later derivative
// replaces it. The old queue is freed only after the new one has parsed completely.
bool derivative(const char *name) {
  if (tok.code != '=') return false;
  advance();
  equeue e;
  if (!parse_expr(&e)) return false;
  if (tok.code != SEP) {
    eq_free(e);
    return false;
  }
  symbol *sp = lookup(name);
  efree(sp->expr);
  sp->expr = e.first;
  sp->flags |= SPRIME;
  // Until a print statement is accepted, each variable given a derivative joins the print list
  // once, in order of definition. The pointer to the link lets an empty list be extended like any
  // other.
  if (!sawprint) {
    pcell **pp = &pqueue;
    for (; *pp != nullptr; pp = &(*pp)->next)
      if ((*pp)->sym == sp) break;
    if (*pp == nullptr) {
      *pp = palloc();
      (*pp)->sym = sp;
      (*pp)->type = P_VALUE;
    }
  }
  advance();
  return true;
}

bool print_statement() {
  // Collects whether an error item was asked for; prerr receives it only when the statement is
  // accepted.
  erritem = false;
  pcell *last = nullptr;
  for (;;) {
    if (tok.code != IDENT) return false;
    pcell *cell = palloc();
    cell->sym = lookup(tok.name);
    cell->type = P_VALUE;
    advance();
    switch (tok.code) {
      case '\'': cell->type = P_PRIME; break;
      case '?': cell->type = P_SSERR; break;
      case '!': cell->type = P_ABERR; break;
      case '~': cell->type = P_ACERR; break;
      default: break;
    }
    if (cell->type != P_VALUE) advance();
    if (cell->type != P_VALUE && cell->type != P_PRIME) erritem = true;
    if (last == nullptr) {
      pfree(pqueue);
      pqueue = cell;
    } else {
      last->next = cell;
    }
    last = cell;
    if (tok.code != ',') break;
    advance();
  }
  double every = 1, from = 0;
  const bool has_every = tok.code == EVERY;
  if (has_every) {
    advance();
    if (!parse_cexpr(&every)) return false;
  }
  const bool has_from = tok.code == FROM;
  if (has_from) {
    advance();
    if (!parse_cexpr(&from)) return false;
  }
  if (tok.code != SEP) return false;
  int count = 1;
  if (has_every && !every_count(every, &count)) {
    statement_error(tok.line, "every count must be a nonzero number");
    advance();
    // Returns true because the error has its own message; false would make recover() add "syntax
    // error".
    return true;
  }
  sawprint = true;
  prerr = erritem;
  erritem = false;
  sawevery = has_every;
  // Without its clause, tevery or tfrom keeps its earlier value, and the saw flag records that it
  // was not given.
  if (has_every) tevery = count;
  sawfrom = has_from;
  if (has_from) tfrom = from;
  advance();
  return true;
}

bool step_statement() {
  double a, b, h = 0;
  if (!parse_cexpr(&a) || tok.code != ',') return false;
  advance();
  if (!parse_cexpr(&b)) return false;
  const bool three = tok.code == ',';
  if (three) {
    advance();
    if (!parse_cexpr(&h)) return false;
  }
  if (tok.code != SEP) return false;
  // The step size a constant-step run would use: the third value if given, otherwise the current
  // setting.
  const double size = three ? h : tstep;
  if (!std::isfinite(a) || !std::isfinite(b)) {
    statement_error(tok.line, "step bounds must be finite");
  } else if (a != b && (three || conflag) && !(size != 0 && std::isfinite(size))) {
    statement_error(tok.line, "step size must be finite and nonzero");
  } else {
    tstart = a;
    tstop = b;
    // A third value forces constant steps for this run alone, so both settings are put back
    // afterwards.
    if (three) {
      const double saved_step = tstep;
      const bool saved_conflag = conflag;
      tstep = h;
      conflag = true;
      solve();
      tstep = saved_step;
      conflag = saved_conflag;
    } else {
      if (!conflag) startstep();
      solve();
    }
  }
  // Read only after the run: at a terminal the scanner may wait here for another line, which would
  // hold back the results.
  advance();
  return true;
}

// SPRIME is tested first, so a variable with both a derivative and an initial value is shown as
// dynamic.
void examine(symbol *sp) {
  std::printf("\"%.*s\" is ", NAMMAX, sp->name);
  if (sp->flags & SPRIME)
    std::fputs("a dynamic variable\n", stdout);
  else if (sp->flags & SVALUE)
    std::fputs("an initialized constant\n", stdout);
  else
    std::fputs("an uninitialized constant\n", stdout);
  std::fputs("value:", stdout);
  prval(sp->value[0]);
  std::fputs("\nprime:", stdout);
  prval(sp->prime[0]);
  std::fputs("\nsserr:", stdout);
  prval(sp->sserr);
  std::fputs("\naberr:", stdout);
  prval(sp->aberr);
  std::fputs("\nacerr:", stdout);
  prval(sp->acerr);
  std::fputc('\n', stdout);
  prexq(sp->expr);
  std::fflush(stdout);
  check_output();
}

// One statement from the lookahead; false on a syntax error, with the
// offending token as the lookahead.
bool statement() {
  switch (tok.code) {
    case SEP: advance(); return true;
    case IDENT: {
      char name[NAMMAX + 1];
      // Copied because the next advance() overwrites tok.name.
      std::memcpy(name, tok.name, sizeof name);
      advance();
      if (tok.code == '=') {
        advance();
        return assignment(name);
      }
      if (tok.code == '\'') {
        advance();
        return derivative(name);
      }
      return false;
    }
    case PRINT: advance(); return print_statement();
    case STEP: advance(); return step_statement();
    case EXAMINE: {
      advance();
      if (tok.code != IDENT) return false;
      char name[NAMMAX + 1];
      std::memcpy(name, tok.name, sizeof name);
      advance();
      if (tok.code != SEP) return false;
      examine(lookup(name));
      advance();
      return true;
    }
    default: return false;
  }
}

}  // namespace

// Silent, because recover() prints the message once it has reached the separator and knows the
// line.
void yyerror(const char *) {}

int yyparse() {
  // Loads the first lookahead, which statement() expects to find in place.
  advance();
  while (!at_end())
    if (!statement()) {
      yyerror("syntax error");
      recover();
    }
  return 0;
}
