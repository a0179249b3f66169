// Definitions and defaults of the program-wide settings.
#include "global.h"

#include "progname.h"

const char *progname = "ode";

int algorithm = 2;
bool conflag = false;
double tstep = 0;
int prec = -1;
int fwd = 0;
bool pflag = false, tflag = false, sflag = false;
double ssmax = 1e-8, ssmin = 1e-11;
double abmax = 1e36, abmin = 1e-36;
double acmax = 1e36;
// Without hflag, startstep replaces hmax with half the length of the interval, so 0.5 lasts only
// until the first call.
double hmin = 1e-36, hmax = 0.5;
bool eflag = false, rflag = false, hflag = false;
const char *filename = "";

double tstart = 0, tstop = 0, tfrom = 0;
// At each run defalt puts tevery back to 1 and tfrom to tstart unless sawevery and sawfrom say
// otherwise.
int tevery = 1;
bool sawprint = false, sawevery = false, sawfrom = false, erritem = false, prerr = false;

symbol *symtab = nullptr;
pcell *pqueue = nullptr;

symbol *dqueue = nullptr;
symbol *fsp = nullptr;
long it = 0;
bool printnum = false;
sigjmp_buf mark;
bool inrun = false;

double ssemax = 0, abemax = 0;
symbol *ssesym = nullptr, *abesym = nullptr;
