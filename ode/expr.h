// Expression queues: postfix lists of cells run by a small stack machine.
#ifndef ODE_EXPR_H
#define ODE_EXPR_H

struct symbol;

// Operation codes.
enum {
  O_PLUS = 1,
  O_MINUS,
  O_MULT,
  O_DIV,
  O_POWER,
  O_SQRT,
  O_EXP,
  O_LOG,
  O_LOG10,
  O_SIN,
  O_COS,
  O_TAN,
  O_ASIN,
  O_ACOS,
  O_ATAN,
  O_IDENT,
  O_CONST,
  O_NEG,
  O_ABS,
  O_SINH,
  O_COSH,
  O_TANH,
  O_ASINH,
  O_ACOSH,
  O_ATANH,
  O_SQAR,
  O_CUBE,
  O_INV,
  O_FLOOR,
  O_CEIL,
  O_J0,
  O_J1,
  O_Y0,
  O_Y1,
  O_ERF,
  O_ERFC,
  O_INVERF,
  O_LGAMMA,
  O_GAMMA,
  O_NORM,
  O_INVNORM,
  O_IGAMMA,
  O_IBETA
};

// Depth of the evaluation stack.
constexpr int NSTACK = 30;

struct ecell {
  int op;
  double value;  // the constant pushed by O_CONST
  symbol *sym;   // the variable pushed by O_IDENT
  ecell *next;
};

// Shared one-cell queues that efree never frees.
extern ecell *const exprzero;
extern ecell *const exprone;

ecell *ealloc();
void efree(ecell *ep);
ecell *concat(ecell *first, ecell *second);
double eval(const ecell *ep);
void prexq(const ecell *ep);

// A queue under construction: its first and last cell, so that joining
// queues takes constant time however long they grow.
struct equeue {
  ecell *first;
  ecell *last;
};

equeue eq_const(double value);
equeue eq_var(symbol *sp);
// Binary operator '+', '-', '*', '/' or '^' with constant folding and the
// power rewrites.
equeue eq_binary(int op, equeue left, equeue right);
equeue eq_negate(equeue e);
// A function of one argument (an operation code), folded when constant.
equeue eq_func1(int op, equeue e);
equeue eq_igamma(equeue a, equeue x);
equeue eq_ibeta(equeue a, equeue b, equeue x);
bool eq_single_const(equeue e);
void eq_free(equeue e);

// The function of an operation code applied to constants, with the library's
// error reports but without the evaluator's domain tests.
double fold1(int op, double x);
double fold_binary(int op, double y, double x);

// A queue translated for the integration loops: a flat array in which a
// push followed by an arithmetic operator becomes one instruction and the
// top of the stack is kept in a register. It computes exactly what eval
// computes, in the same order, with the same reports.
struct einsn {
  int op;
  union {
    double c;         // constant operand
    const double *p;  // variable operand: entry 0 of a symbol's value
  };
};

// Appends the translation of the queue to `code`, ended by an end mark;
// false (and nothing appended) when the queue must be run by eval because
// it would overflow the stack or holds a bad code.
bool ecompile(const ecell *ep, einsn **code, int *count, int *room);
// Runs a translation; one that begins with O_CONST is that constant.
double erun(const einsn *code);

#endif
