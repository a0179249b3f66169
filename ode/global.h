// Program-wide settings of ode: the options of the command line, the run
// settings made by statements, and the state of the current integration.
#ifndef ODE_GLOBAL_H
#define ODE_GLOBAL_H

#include <csetjmp>

struct symbol;
struct pcell;

// Command-line settings.
extern int algorithm;  // 0 Euler, 1 Adams-Moulton, 2 Runge-Kutta
extern bool conflag;   // constant-step mode
extern double tstep;   // step size
extern int prec;       // digits after the point; negative: short format
extern int fwd;        // field width of a number in exponent notation
extern bool pflag, tflag, sflag;
extern double ssmax, ssmin;  // bounds on the relative error of a step
extern double abmax, abmin;  // bounds on the absolute error of a step
extern double acmax;         // bound on the accumulated error
extern double hmin, hmax;    // bounds on the step size
extern bool eflag, rflag, hflag;
extern const char *filename;  // name of the input in messages; "" for stdin

// Settings made by statements.
extern double tstart, tstop, tfrom;
extern int tevery;
extern bool sawprint, sawevery, sawfrom, erritem, prerr;

// The symbol table (newest first) and the print list.
extern symbol *symtab;
extern pcell *pqueue;

// State of the current integration.
extern symbol *dqueue;   // the integrated variables: symtab after its head
extern symbol *fsp;      // variable being evaluated or updated, or null
extern long it;          // step counter
extern bool printnum;    // printing has started in this run
extern sigjmp_buf mark;  // recovery point of the current integration
extern bool inrun;       // an integration is running (mark is valid)

// Results of maxerr.
extern double ssemax, abemax;
extern symbol *ssesym, *abesym;

#endif
