// The symbol table and the print list.
#ifndef ODE_SYM_H
#define ODE_SYM_H

struct ecell;

// Names are kept and compared to this many characters.
constexpr int NAMMAX = 32;

// Flag bits of a symbol.
constexpr int SVALUE = 1;  // the variable has a value
constexpr int SPRIME = 2;  // the variable has a derivative (it is dynamic)

struct symbol {
  char name[NAMMAX];  // not terminated when the name has NAMMAX characters
  double value[5];    // current point, last accepted point, older history
  double prime[5];
  double approx;  // second estimate of a new value
  double sserr;   // relative error estimate of the last step
  double aberr;   // absolute error estimate of the last step
  double acerr;   // accumulated error (never updated: stays 0)
  double k[6];    // stage increments
  int flags;
  ecell *expr;  // derivative queue, or null
  symbol *next;
};

// Print cell types.
enum { P_VALUE = 0, P_PRIME = 1, P_SSERR = 2, P_ACERR = 3, P_ABERR = 4 };

struct pcell {
  int type;
  pcell *next;
  symbol *sym;
};

symbol *lookup(const char *name);
symbol *salloc();
void sfree(symbol *sp);
pcell *palloc();
void pfree(pcell *pp);

// True when sp's name equals the (possibly unterminated) name s.
bool samename(const symbol *sp, const char *s);

#endif
