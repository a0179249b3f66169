// Every program defines its fixed name, which begins each of its messages:
//   const char *progname = "graph";
#ifndef VEX_PROGNAME_H
#define VEX_PROGNAME_H
extern const char *progname;
#endif
