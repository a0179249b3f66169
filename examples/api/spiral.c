/* The spiral of Archimedes with a title, drawn with libvex from C.

     cc spiral.c $(pkg-config --cflags --libs vex) -lm -o spiral
     ./spiral png > spiral.png

   The first argument is the output format (svg when none is given); the
   picture goes to standard output. */
#include <math.h>
#include <stdio.h>
#include <vex.h>

int main(int argc, char **argv) {
  const char *format = argc > 1 ? argv[1] : "svg";
  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "BITMAPSIZE", "400x400");
  vx_setplparam(params, "PAGESIZE", "a4");

  Plotter *p = vx_newpl_r(format, NULL, stdout, stderr, params);
  if (p == NULL) {
    fprintf(stderr, "spiral: libvex %s cannot draw the format \"%s\"\n", VEX_VERSION, format);
    return 1;
  }
  if (vx_openpl_r(p) < 0) return 1;
  vx_fspace_r(p, -1.2, -1.2, 1.2, 1.2);
  vx_erase_r(p);

  /* The spiral, as one path of short lines. */
  vx_flinewidth_r(p, 0.01);
  vx_pencolorname_r(p, "dark blue");
  vx_fmove_r(p, 0, 0);
  for (int i = 1; i <= 400; i++) {
    double t = i * 0.05;
    vx_fcont_r(p, t / 20 * cos(t), t / 20 * sin(t));
  }
  vx_endpath_r(p);

  /* A title with a Greek letter, written as a label escape. */
  vx_pencolorname_r(p, "black");
  vx_fontname_r(p, "HersheySerif");
  vx_ffontsize_r(p, 0.12);
  vx_fmove_r(p, 0, 1.05);
  vx_alabel_r(p, 'c', 'c', "r = \\*h / 20");

  if (vx_closepl_r(p) < 0 || vx_deletepl_r(p) < 0) return 1;
  vx_deleteplparams(params);
  return 0;
}
