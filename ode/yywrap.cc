// At the end of the -f file the program goes on with standard input.
#include <cstdio>

#include "global.h"
#include "lex.h"

int yywrap() {
  std::FILE *in = lex_stream();
  if (in == stdin) return 1;
  std::fclose(in);
  lex_input(stdin);
  filename = "";
  curline = 1;
  return 0;
}
