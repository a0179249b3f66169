// The suite's long-option parser: getopt_long and getopt_long_only with the
// usual public state. Every diagnostic begins with the program's `progname`.
// Include this header, never the C library's <getopt.h>.
#ifndef VEX_GETOPT_H
#define VEX_GETOPT_H

extern char *optarg;  // argument of the option just returned, or the word of code 1
extern int optind;    // next word to scan; 0 restarts the scan
extern int opterr;    // print diagnostics when nonzero
extern int optopt;    // the offending option character

enum { no_argument = 0, required_argument = 1, optional_argument = 2 };

struct option {
  const char *name;  // without the leading "--"; null ends the table
  int has_arg;       // no_argument, required_argument, optional_argument
  int *flag;         // when not null, `val` is stored here and 0 returned
  int val;
};

int getopt_long(int argc, char **argv, const char *optstring, const struct option *longopts,
                int *longind);
int getopt_long_only(int argc, char **argv, const char *optstring, const struct option *longopts,
                     int *longind);

#endif
