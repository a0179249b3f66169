// The floor for plot_speed.sh: copies standard input to standard output
// byte by byte through the same unlocked stdio macros that plot reads with.
#include <cstdio>

int main() {
  int c;
  while ((c = getc_unlocked(stdin)) != EOF) putc_unlocked(c, stdout);
  return 0;
}
