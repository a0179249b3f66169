/* Prints the names of libvex's output formats, one a line, from the
   library's own table; the completions of -T are made from them. */
#include <stdio.h>
#include <vex.h>

int main(void) {
  for (const vx_format_info *f = _vx_get_format_info(); f->name != NULL; f++)
    printf("%s\n", f->name);
  return 0;
}
