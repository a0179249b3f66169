// Expression queues: building them with constant folding and the power
// rewrites, running them on a fixed stack, and listing them.
#include "expr.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "float.h"
#include "misc.h"
#include "prt.h"
#include "specfun.h"
#include "sym.h"
#include "xmalloc.h"

namespace {

// Shared static cells, not from the heap, at which efree stops. Writing to one or linking a cell
// behind it would change it for every user of exprzero or exprone.
ecell zero_cell{O_CONST, 0.0, nullptr, nullptr};
ecell one_cell{O_CONST, 1.0, nullptr, nullptr};

// Listing names of the operation codes; null for the two push codes.
const char *const opnames[] = {
    nullptr,  "add",    "subtract", "multiply", "divide", "power",   "sqrt",   "exp",   "log",
    "log10",  "sin",    "cos",      "tan",      "asin",   "acos",    "atan",   nullptr, nullptr,
    "negate", "abs",    "sinh",     "cosh",     "tanh",   "asinh",   "acosh",  "atanh", "square",
    "cube",   "invert", "floor",    "ceil",     "besj0",  "besj1",   "besy0",  "besy1", "erf",
    "erfc",   "inverf", "lgamma",   "gamma",    "norm",   "invnorm", "igamma", "ibeta"};

// x truncated to a 32-bit integer as the hardware conversion does: values
// outside the range (and NaN) give the smallest integer.
double trunc32(double x) {
  // The test is negated so that NaN, which fails both comparisons, takes this branch too. The
  // bounds are open: -2147483648.5 passes, since it truncates to a value that fits.
  if (!(x > -2147483649.0 && x < 2147483648.0)) return INT_MIN;
  return static_cast<double>(static_cast<int>(x));
}

ecell *newcell(int op) {
  ecell *ep = ealloc();
  ep->op = op;
  return ep;
}

equeue append(equeue e, ecell *cell) {
  e.last->next = cell;
  e.last = cell;
  return e;
}

// Links in constant time through the tail pointer; the cells of both queues then belong to the
// result. The first queue runs first, so its value lies below the second's when an operator
// appended afterwards takes them.
equeue join(equeue first, equeue second) {
  first.last->next = second.first;
  first.last = second.last;
  return first;
}

}  // namespace

ecell *const exprzero = &zero_cell;
ecell *const exprone = &one_cell;

ecell *ealloc() {
  ecell *ep = static_cast<ecell *>(xmalloc(sizeof(ecell)));
  // No operation has the number 0, so eval and ecompile reject a cell whose op was never set.
  ep->op = 0;
  ep->value = 0;
  ep->sym = nullptr;
  ep->next = nullptr;
  return ep;
}

void efree(ecell *ep) {
  // A queue may end in a shared cell, so the test is made at each link and not just at the head.
  // The next pointer is read before the cell is freed.
  while (ep != nullptr && ep != exprzero && ep != exprone) {
    ecell *next = ep->next;
    std::free(ep);
    ep = next;
  }
}

// Walks to the end of the first queue and links the second there. What comes back is that former
// last cell, not the head, so a caller that needs the head must keep it. Following more than 10000
// links is taken as a cycle.
ecell *concat(ecell *first, ecell *second) {
  if (first == nullptr || second == nullptr) panic("NULL expression queue");
  int links = 0;
  while (first->next != nullptr) {
    first = first->next;
    if (++links > 10000) panic("circular expression queue");
  }
  first->next = second;
  return first;
}

// Applies a one-argument operation without the domain reports of unary_op, which hands it the
// operations it does not treat itself. eq_func1 calls it directly to fold constants, so the square
// root of a negative constant becomes NaN with no rterror.
double fold1(int op, double x) {
  switch (op) {
    case O_SQRT: return std::sqrt(x);
    case O_EXP: return mcall1(::exp, "exp", x);
    case O_LOG: return mcall1(::log, "log", x);
    case O_LOG10: return mcall1(::log10, "log10", x);
    case O_SIN: return mcall1(::sin, "sin", x);
    case O_COS: return mcall1(::cos, "cos", x);
    case O_TAN: return mcall1(::tan, "tan", x);
    case O_ASIN: return mcall1(::asin, "asin", x);
    case O_ACOS: return mcall1(::acos, "acos", x);
    case O_ATAN: return mcall1(::atan, "atan", x);
    case O_NEG: return -x;
    case O_ABS: return x < 0 ? -x : x;
    case O_SINH: return mcall1(::sinh, "sinh", x);
    case O_COSH: return mcall1(::cosh, "cosh", x);
    case O_TANH: return mcall1(::tanh, "tanh", x);
    case O_ASINH: return mcall1(::asinh, "asinh", x);
    case O_ACOSH: return mcall1(::acosh, "acosh", x);
    case O_ATANH: return mcall1(::atanh, "atanh", x);
    case O_SQAR: return x * x;
    case O_CUBE: return x * (x * x);
    case O_INV: return 1 / x;
    case O_FLOOR: return std::floor(x);
    case O_CEIL: return std::ceil(x);
    case O_J0: return mcall1(::j0, "j0", x);
    case O_J1: return mcall1(::j1, "j1", x);
    case O_Y0: return mcall1(::y0, "y0", x);
    case O_Y1: return mcall1(::y1, "y1", x);
    case O_ERF: return mcall1(::erf, "erf", x);
    case O_ERFC: return mcall1(::erfc, "erfc", x);
    case O_INVERF: return inverf(x);
    case O_LGAMMA: return mcall1(::lgamma, "lgamma", x);
    case O_GAMMA: return f_gamma(x);
    case O_NORM: return norm(x);
    case O_INVNORM: return invnorm(x);
    default: panicn("bad op spec (%d) in eval()", op);
  }
}

// Here op is an operator character, not an O_ code, and y is the left operand. Any character but
// the four listed means power.
double fold_binary(int op, double y, double x) {
  switch (op) {
    case '+': return y + x;
    case '-': return y - x;
    case '*': return y * x;
    case '/': return y / x;
    default: return mcall2(::pow, "pow", y, x);
  }
}

namespace {

double power_op(double y, double x) {
  if (y < 0 && x != trunc32(x)) {
    rterror("negative number to non-integer power");
    return std::pow(y, x);
  }
  return mcall2(::pow, "pow", y, x);
}

double unary_op(int op, double x) {
  switch (op) {
    case O_SQRT:
      if (x < 0) rterror("square root of a negative number");
      return std::sqrt(x);
    case O_LOG:
      if (x <= 0) rterror("logarithm of non-positive number");
      return std::log(x);
    case O_LOG10:
      if (x <= 0) rterror("logarithm of non-positive number");
      return std::log10(x);
    default: return fold1(op, x);
  }
}

// How a cell changes the depth of the stack.
int stack_effect(int op) {
  // An operator takes its operands and leaves one result: two operands give -1, the three of
  // O_IBETA give -2, and a one-argument function gives 0. A new operation with more than one
  // operand needs a case here, or the depth check in ecompile goes wrong.
  switch (op) {
    case O_IDENT:
    case O_CONST: return 1;
    case O_PLUS:
    case O_MINUS:
    case O_MULT:
    case O_DIV:
    case O_POWER:
    case O_IGAMMA: return -1;
    case O_IBETA: return -2;
    default: return 0;
  }
}

// Instructions of translated queues beyond the operation codes.
enum {
  // Numbered on from the operation codes so that one label table in erun serves both. The V and
  // the C group must each keep the order of O_PLUS to O_DIV, because ecompile finds the fused code
  // by offset: O_MULT is O_PLUS + 2, so C_ADDV + 2 gives C_MULV.
  C_END = O_IBETA + 1,
  C_PUSHV,
  C_PUSHC,
  C_ADDV,
  C_SUBV,
  C_MULV,
  C_DIVV,
  C_ADDC,
  C_SUBC,
  C_MULC,
  C_DIVC
};

// An instruction whose operand is the cell's variable or constant.
einsn operand(int op, const ecell *cp) {
  // A variable is held by the address of its value[0], so translated code sees new values without
  // being translated again, but the symbol must outlive the code. A constant is copied, so its
  // cell may be freed.
  einsn in{op, {0}};
  if (cp->op == O_IDENT)
    in.p = &cp->sym->value[0];
  else
    in.c = cp->value;
  return in;
}

}  // namespace

// Runs a postfix queue, which must not be empty since the result is read from the top of the
// stack. Operands lie in the order they were pushed: for 7 3 subtract, sp[1] is 7 and sp[0] is 3,
// giving 4.
double eval(const ecell *ep) {
  double stack[NSTACK];
  double *sp = stack + NSTACK;  // filled downwards; sp[0] is the top
  for (; ep != nullptr; ep = ep->next) {
    // Tested before every cell, not just before a push, so a queue may fill the stack only with
    // its last cell.
    if (sp == stack) panic("stack overflow -- bump NSTACK and recompile");
    switch (ep->op) {
      case O_IDENT: *--sp = ep->sym->value[0]; break;
      case O_CONST: *--sp = ep->value; break;
      case O_PLUS:
        sp[1] += sp[0];
        sp++;
        break;
      case O_MINUS:
        sp[1] -= sp[0];
        sp++;
        break;
      case O_MULT:
        sp[1] *= sp[0];
        sp++;
        break;
      case O_DIV:
        sp[1] /= sp[0];
        sp++;
        break;
      case O_POWER:
        sp[1] = power_op(sp[1], sp[0]);
        sp++;
        break;
      case O_NEG: sp[0] = -sp[0]; break;
      case O_SQAR: sp[0] *= sp[0]; break;
      case O_IGAMMA:
        sp[1] = igamma(sp[1], sp[0]);
        sp++;
        break;
      case O_IBETA:
        sp[2] = ibeta(sp[2], sp[1], sp[0]);
        sp += 2;
        break;
      default:
        if (ep->op < O_PLUS || ep->op > O_IBETA) panicn("bad op spec (%d) in eval()", ep->op);
        sp[0] = unary_op(ep->op, sp[0]);
        break;
    }
  }
  return sp[0];
}

// Appends the translation of a non-empty queue at *count. It returns false, with nothing written,
// for an unknown operation or a queue that would make eval panic over its depth; erun relies on
// this and checks no depth. The array may move when it grows, so a caller should keep an index to
// the code and not a pointer.
bool ecompile(const ecell *ep, einsn **code, int *count, int *room) {
  int depth = 0, n = 0;
  for (const ecell *cp = ep; cp != nullptr; cp = cp->next, n++) {
    if (depth == NSTACK || cp->op < O_PLUS || cp->op > O_IBETA) return false;
    depth += stack_effect(cp->op);
  }
  // Each cell gives at most one instruction, and C_END takes one more. With 10 used, 4 cells and
  // room for 12, the 15 needed exceed the room, which becomes 30.
  if (*count + n + 1 > *room) {
    *room = 2 * (*count + n + 1);
    *code = static_cast<einsn *>(xrealloc(*code, *room * sizeof(einsn)));
  }
  einsn *out = *code + *count;
  if (ep->next == nullptr && ep->op == O_CONST) {
    // A lone constant (the derivative of every constant) needs no stack.
    *out++ = operand(O_CONST, ep);
    *out++ = {C_END, {0}};
    *count = static_cast<int>(out - *code);
    return true;
  }
  for (const ecell *cp = ep; cp != nullptr; cp = cp->next) {
    const ecell *nx = cp->next;
    const bool push = cp->op == O_IDENT || cp->op == O_CONST;
    // The pushed value is the operator's right operand, so it can be applied straight to the top.
    // The queue x y 2 multiply add becomes C_PUSHV x, C_PUSHV y, C_MULC 2, O_PLUS. Moving cp to nx
    // skips the operator, which is already covered.
    if (push && nx != nullptr && nx->op >= O_PLUS && nx->op <= O_DIV) {
      // A push and the operator that takes it: one instruction.
      const int base = cp->op == O_IDENT ? C_ADDV : C_ADDC;
      *out++ = operand(base + nx->op - O_PLUS, cp);
      cp = nx;
      continue;
    }
    if (cp->op == O_IDENT)
      *out++ = operand(C_PUSHV, cp);
    else if (cp->op == O_CONST)
      *out++ = operand(C_PUSHC, cp);
    else
      *out++ = {cp->op, {0}};
  }
  *out++ = {C_END, {0}};
  *count = static_cast<int>(out - *code);
  return true;
}

double erun(const einsn *ip) {
  // Threaded dispatch: each instruction jumps to the next through its own
  // branch, which the processor predicts far better than one shared switch.
  static void *const labels[] = {
      &&bad,   &&add,   &&sub,   &&mul,   &&div,   &&power, &&unary, &&unary, &&unary, &&unary,
      &&unary, &&unary, &&unary, &&unary, &&unary, &&unary, &&bad,   &&konst, &&neg,   &&unary,
      &&unary, &&unary, &&unary, &&unary, &&unary, &&unary, &&sqar,  &&unary, &&unary, &&unary,
      &&unary, &&unary, &&unary, &&unary, &&unary, &&unary, &&unary, &&unary, &&unary, &&unary,
      &&unary, &&unary, &&igam,  &&ibet,  &&end,   &&pushv, &&pushc, &&addv,  &&subv,  &&mulv,
      &&divv,  &&addc,  &&subc,  &&mulc,  &&divc};
  // This checks the number of labels, not their order: each must also stand at the index of its
  // code.
  static_assert(sizeof labels / sizeof labels[0] == C_DIVC + 1, "one label per instruction");
  double stack[NSTACK];
  double *sp = stack + NSTACK;  // the entries below the top, filled downwards
  double top = 0;
#define NEXT goto *labels[(++ip)->op]
  goto *labels[ip->op];
end:
  return top;
// ecompile emits O_CONST just for a lone constant, with C_PUSHC used elsewhere, so the value is
// returned at once and C_END is not reached.
konst:
  return ip->c;
// The top lives in its own variable, so a push saves the old one first. The very first push saves
// the initial 0, which no operator of a well-formed queue reads.
pushv:
  *--sp = top;
  top = *ip->p;
  NEXT;
pushc:
  *--sp = top;
  top = ip->c;
  NEXT;
addv:
  top += *ip->p;
  NEXT;
subv:
  top -= *ip->p;
  NEXT;
mulv:
  top *= *ip->p;
  NEXT;
divv:
  top /= *ip->p;
  NEXT;
addc:
  top += ip->c;
  NEXT;
subc:
  top -= ip->c;
  NEXT;
mulc:
  top *= ip->c;
  NEXT;
divc:
  top /= ip->c;
  NEXT;
add:
  top = *sp++ + top;
  NEXT;
// The saved entry is the left operand and top the right one. With x = 7 and y = 2, the queue x y
// square subtract saves 7, squares 2 to 4 and gives 7 - 4 = 3.
sub:
  top = *sp++ - top;
  NEXT;
mul:
  top = *sp++ * top;
  NEXT;
div:
  top = *sp++ / top;
  NEXT;
power:
  top = power_op(*sp++, top);
  NEXT;
neg:
  top = -top;
  NEXT;
sqar:
  top *= top;
  NEXT;
igam:
  top = igamma(*sp++, top);
  NEXT;
ibet:
  top = ibeta(sp[1], sp[0], top);
  sp += 2;
  NEXT;
unary:
  top = unary_op(ip->op, top);
  NEXT;
bad:
  panicn("bad op spec (%d) in eval()", ip->op);
#undef NEXT
}

void prexq(const ecell *ep) {
  std::fputs(" code:", stdout);
  if (ep == nullptr) {
    std::fputc('\n', stdout);
    return;
  }
  for (; ep != nullptr; ep = ep->next) {
    if (ep->op == O_IDENT) {
      // The precision limits the read to NAMMAX characters, so a name of that full length needs no
      // terminating null.
      std::printf("\tpush \"%.*s\"\n", NAMMAX, ep->sym->name);
    } else if (ep->op == O_CONST) {
      std::fputs("\tpush ", stdout);
      prval(ep->value);
      std::fputc('\n', stdout);
    } else if (ep->op >= O_PLUS && ep->op <= O_IBETA) {
      std::printf("\t%s\n", opnames[ep->op]);
    } else {
      std::printf("\t%s\n", "unknown!");
    }
  }
}

bool eq_single_const(equeue e) { return e.first == e.last && e.first->op == O_CONST; }

void eq_free(equeue e) { efree(e.first); }

// Makes a fresh cell even for 0 and 1, because folding overwrites constants in place and frees
// them.
equeue eq_const(double value) {
  ecell *ep = newcell(O_CONST);
  ep->value = value;
  return {ep, ep};
}

equeue eq_var(symbol *sp) {
  ecell *ep = newcell(O_IDENT);
  ep->sym = sp;
  return {ep, ep};
}

namespace {

// Reuses the left constant's cell for the result. The caller must have worked out value
// beforehand, since right is freed here.
equeue fold_into_left(equeue left, equeue right, double value) {
  left.first->value = value;
  eq_free(right);
  return left;
}

// Consumes both queues. Exponents of magnitude 0.5, 1, 1.5, 2 and 3 turn into cheaper cells, with
// an invert added when negative: x^1.5 is cube then sqrt (4 gives 64, then 8), and x^-2 is square
// then invert (4 gives 16, then 0.0625).
equeue power(equeue left, equeue right) {
  const bool lc = eq_single_const(left), rc = eq_single_const(right);
  if (lc && rc)
    return fold_into_left(left, right, fold_binary('^', left.first->value, right.first->value));
  if (lc && left.first->value == 1) {
    eq_free(right);
    return left;
  }
  if (!lc && rc) {
    const double r = right.first->value;
    const double u = std::fabs(r);
    equeue e = left;
    if (u == 2) {
      e = append(left, newcell(O_SQAR));
    } else if (u == 3) {
      e = append(left, newcell(O_CUBE));
    } else if (u == 0.5) {
      e = append(left, newcell(O_SQRT));
    } else if (u == 1.5) {
      e = append(append(left, newcell(O_CUBE)), newcell(O_SQRT));
    } else if (u == 1) {
      // x^1 is x itself.
    } else if (u == 0) {
      // The base is dropped unevaluated, and the exponent's cell is reused as the constant 1.
      eq_free(left);
      right.first->value = 1;
      return right;
    } else {
      // The exponent's cell becomes part of the result here, so this must return before the
      // eq_free below.
      return append(join(left, right), newcell(O_POWER));
    }
    eq_free(right);
    if (r < 0) e = append(e, newcell(O_INV));
    return e;
  }
  return append(join(left, right), newcell(O_POWER));
}

}  // namespace

equeue eq_binary(int op, equeue left, equeue right) {
  const bool lc = eq_single_const(left), rc = eq_single_const(right);
  switch (op) {
    case '+':
    case '-':
    case '*':
      if (lc && rc)
        return fold_into_left(left, right, fold_binary(op, left.first->value, right.first->value));
      return append(join(left, right), newcell(op == '+' ? O_PLUS : op == '-' ? O_MINUS : O_MULT));
    case '/':
      if (lc && rc) return fold_into_left(left, right, left.first->value / right.first->value);
      // Division by a nonzero constant becomes multiplication by its reciprocal, so x / 4 runs as
      // x * 0.25. A zero divisor keeps O_DIV, leaving the division to run time.
      if (!lc && rc && right.first->value != 0) {
        right.first->value = 1 / right.first->value;
        return append(join(left, right), newcell(O_MULT));
      }
      return append(join(left, right), newcell(O_DIV));
    default: return power(left, right);
  }
}

equeue eq_negate(equeue e) {
  if (eq_single_const(e)) {
    e.first->value = -e.first->value;
    return e;
  }
  return append(e, newcell(O_NEG));
}

equeue eq_func1(int op, equeue e) {
  if (eq_single_const(e)) {
    e.first->value = fold1(op, e.first->value);
    return e;
  }
  return append(e, newcell(op));
}

equeue eq_igamma(equeue a, equeue x) {
  if (eq_single_const(a) && eq_single_const(x))
    return fold_into_left(a, x, igamma(a.first->value, x.first->value));
  return append(join(a, x), newcell(O_IGAMMA));
}

equeue eq_ibeta(equeue a, equeue b, equeue x) {
  if (eq_single_const(a) && eq_single_const(b) && eq_single_const(x)) {
    const double v = ibeta(a.first->value, b.first->value, x.first->value);
    // fold_into_left frees just one operand besides the cell it keeps, so x is freed here, after
    // its value has been used.
    eq_free(x);
    return fold_into_left(a, b, v);
  }
  return append(join(join(a, b), x), newcell(O_IBETA));
}
