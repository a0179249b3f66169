// The scanner of the input language.
#ifndef ODE_LEX_H
#define ODE_LEX_H

#include <cstdio>

#include "sym.h"

// Token codes beyond the single characters.
enum {
  NUMBER = 258,
  IDENT,
  SEP,
  ABS,
  SQRT,
  EXP,
  LOG,
  LOG10,
  SIN,
  COS,
  TAN,
  ASIN,
  ACOS,
  ATAN,
  SINH,
  COSH,
  TANH,
  ASINH,
  ACOSH,
  ATANH,
  FLOOR,
  CEIL,
  J0,
  J1,
  Y0,
  Y1,
  LGAMMA,
  GAMMA,
  ERF,
  ERFC,
  INVERF,
  NORM,
  INVNORM,
  IGAMMA,
  IBETA,
  EVERY,
  FROM,
  PRINT,
  STEP,
  EXAMINE
};

// The value of a number, identifier or separator token.
struct lexval {
  union {
    double num;
    char name[NAMMAX];  // not terminated when the identifier has NAMMAX characters
  };
  int line;  // for a separator: the line it ends
};

extern lexval *yylval;
extern int curline;

int yylex();
lexval *lalloc();
void lfree(lexval *lp);
int yywrap();

// Starts scanning `in` (the -f file, or standard input).
void lex_input(std::FILE *in);
// The stream being read.
std::FILE *lex_stream();

#endif
