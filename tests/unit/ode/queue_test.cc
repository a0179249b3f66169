// The translated queues of the integration loops must compute exactly what
// the evaluator computes, and the queue helpers must stop on bad queues.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <unistd.h>

#include "ode/expr.h"
#include "ode/global.h"
#include "ode/sym.h"

namespace {

symbol *var(const char *name, double value) {
  symbol *sp = lookup(name);
  sp->value[0] = value;
  return sp;
}

// A random expression over the variables, built as the parser builds it.
equeue random_expr(std::mt19937 &gen, symbol *const *vars, int depth) {
  std::uniform_int_distribution<int> pick(0, 11);
  // At depth 0 the remainder leaves only cases 0 and 1, the leaves, which ends the recursion.
  const int k = depth <= 0 ? pick(gen) % 2 : pick(gen);
  switch (k) {
    case 0: return eq_var(vars[gen() % 4]);
    case 1: return eq_const(static_cast<double>(static_cast<int>(gen() % 9)) - 3);
    case 2:
      // C++ does not fix the order in which the two operands are generated, so one seed may build
      // different expressions under different compilers.
      return eq_binary('+', random_expr(gen, vars, depth - 1), random_expr(gen, vars, depth - 1));
    case 3:
      return eq_binary('-', random_expr(gen, vars, depth - 1), random_expr(gen, vars, depth - 1));
    case 4:
      return eq_binary('*', random_expr(gen, vars, depth - 1), random_expr(gen, vars, depth - 1));
    case 5:
      return eq_binary('/', random_expr(gen, vars, depth - 1), random_expr(gen, vars, depth - 1));
    case 6: {
      static const double exponents[] = {2, -1.5, 2.5, 3, 0.5, -1};
      // Fractional powers of negative bases give NaN, which same() accepts when both sides produce
      // it.
      return eq_binary('^', random_expr(gen, vars, depth - 1), eq_const(exponents[gen() % 6]));
    }
    case 7: return eq_negate(random_expr(gen, vars, depth - 1));
    case 8: return eq_func1(O_SIN, random_expr(gen, vars, depth - 1));
    case 9: return eq_func1(O_ABS, random_expr(gen, vars, depth - 1));
    case 10: return eq_igamma(eq_const(2), eq_func1(O_ABS, random_expr(gen, vars, depth - 1)));
    default: return eq_ibeta(eq_const(2), eq_const(3), eq_const(0.25));
  }
}

// Comparing bytes tells 0.0 from -0.0, which == would not. NaNs match whatever their sign or
// payload.
bool same(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// Silences the error reports that random arguments provoke (the same ones
// from both sides) for the life of the object.
struct quiet_stderr {
  // This initializer runs before the constructor body, so the real stderr is saved before
  // descriptor 2 is replaced.
  int saved = dup(2);
  quiet_stderr() {
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
  }
  ~quiet_stderr() {
    // Flushing first sends text still buffered to /dev/null; after the dup2 it would reach the
    // real stderr.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
  }
};

TEST(Translation, AgreesWithTheEvaluatorBitForBit) {
  quiet_stderr quiet;
  symbol *vars[4] = {var("qa", 1.5), var("qb", -0.25), var("qc", 3), var("qd", 1e-3)};
  std::mt19937 gen(11);
  einsn *code = nullptr;
  int count = 0, room = 0;
  for (int i = 0; i < 3000; i++) {
    equeue e = random_expr(gen, vars, 5);
    // The buffer is kept from one expression to the next; only the count starts again.
    count = 0;
    ASSERT_TRUE(ecompile(e.first, &code, &count, &room));
    for (int round = 0; round < 3; round++) {
      // Variables change after translation, so the code must read them when run and not keep old
      // values. For i = 4 the rounds set -3, -2 and -1.
      vars[round]->value[0] = round - 0.75 * i;
      ASSERT_TRUE(same(erun(code), eval(e.first))) << "expression " << i;
    }
    eq_free(e);
  }
  std::free(code);
}

TEST(Translation, RefusesQueuesThatWouldOverflowTheStack) {
  symbol *x = var("qx", 1);
  // x+(x+(x+...)) with 30 pushes before the first addition.
  equeue e = eq_var(x);
  // The new operand goes on the left, so every x waits on the stack for the sum to its right.
  // Adding on the right would never need more than two entries.
  for (int i = 0; i < 29; i++) e = eq_binary('+', eq_var(x), e);
  einsn *code = nullptr;
  int count = 0, room = 0;
  EXPECT_FALSE(ecompile(e.first, &code, &count, &room));
  EXPECT_EQ(count, 0);
  // The death test evaluates in a child process, so e is still intact here and is freed below.
  EXPECT_DEATH(eval(e.first), "ode panic: stack overflow -- bump NSTACK and recompile");
  // One fewer fits exactly.
  equeue f = eq_var(x);
  // 28 additions over 29 operands, each 1, give 29.
  for (int i = 0; i < 28; i++) f = eq_binary('+', eq_var(x), f);
  EXPECT_TRUE(ecompile(f.first, &code, &count, &room));
  EXPECT_EQ(erun(code), 29);
  EXPECT_EQ(eval(f.first), 29);
  eq_free(e);
  eq_free(f);
  std::free(code);
}

TEST(Queues, ConcatStopsOnNullAndOverlongQueues) {
  ecell *a = ealloc();
  EXPECT_DEATH(concat(a, nullptr), "ode panic: NULL expression queue");
  EXPECT_DEATH(concat(nullptr, a), "ode panic: NULL expression queue");
  ecell *loop = ealloc();
  // A cell that is its own successor has no end to append to, so concat must give up instead of
  // walking forever.
  loop->next = loop;
  EXPECT_DEATH(concat(loop, a), "ode panic: circular expression queue");
  // The cycle is undone before the cell is used for anything else, efree included.
  loop->next = nullptr;
  ecell *b = ealloc();
  EXPECT_EQ(concat(a, b), a);
  EXPECT_EQ(a->next, b);
  efree(a);
  efree(loop);
}

TEST(Queues, SharedConstantsSurviveEfree) {
  // The reads below come after efree on purpose: these cells are shared, so it must leave their op
  // and value unchanged.
  efree(exprzero);
  efree(exprone);
  EXPECT_EQ(exprzero->op, O_CONST);
  EXPECT_EQ(exprzero->value, 0);
  EXPECT_EQ(exprone->value, 1);
  static ecell bad{99, 0, nullptr, nullptr};
  EXPECT_DEATH(eval(&bad), "ode panic: bad op spec \\(99\\) in eval\\(\\)");
}

}  // namespace
