// metagen: draws a fixed set of pages that calls every operation of the
// plotter library at least once, for the metafile round-trip tests.
//
//   metagen [--canonical] [--portable] [FORMAT]
//
// writes the drawing in FORMAT (default "meta") on standard output;
// --portable selects the portable metafile encoding. A metafile replayed by
// plot makes the floating-point form of every call, so --canonical makes
// those same calls here: the operations listed in `twin` below are then
// replaced by the operation that plot replays them through, with the same
// values. Replaying the plain output must give the canonical output.
#include <cstdio>
#include <cstring>

#include "vex.h"

namespace {

// One plotter on standard output receives two pages, shapes_page and then text_page, each of which
// opens and closes its own page. The functions in `twin` look at this flag at every call, so main
// must finish reading the arguments before it draws. Calls made directly on the library are the
// same in both modes, so two runs differ just where a `twin` function is used. The return values
// of the drawing calls are dropped; creating and deleting the plotter are what decide the exit
// status.
bool canonical = false;

// Operations whose metafile command plot replays through another operation.
// Each takes the integer form normally and its floating twin with
// --canonical.
namespace twin {
// The int arguments convert to double without loss, so both branches carry equal values: 0, 0,
// 1000, 1000 becomes 0.0, 0.0, 1000.0, 1000.0. The conditional serves only to choose the call, and
// its result is dropped. The other functions here follow the same pattern, except linedash.
void space(Plotter *p, int a, int b, int c, int d) {
  canonical ? vx_fspace_r(p, a, b, c, d) : vx_space_r(p, a, b, c, d);
}
void space2(Plotter *p, int a, int b, int c, int d, int e, int f) {
  canonical ? vx_fspace2_r(p, a, b, c, d, e, f) : vx_space2_r(p, a, b, c, d, e, f);
}
void move(Plotter *p, int x, int y) { canonical ? vx_fmove_r(p, x, y) : vx_move_r(p, x, y); }
void moverel(Plotter *p, int x, int y) {
  canonical ? vx_fmoverel_r(p, x, y) : vx_moverel_r(p, x, y);
}
void cont(Plotter *p, int x, int y) { canonical ? vx_fcont_r(p, x, y) : vx_cont_r(p, x, y); }
void contrel(Plotter *p, int x, int y) {
  canonical ? vx_fcontrel_r(p, x, y) : vx_contrel_r(p, x, y);
}
void line(Plotter *p, int a, int b, int c, int d) {
  canonical ? vx_fline_r(p, a, b, c, d) : vx_line_r(p, a, b, c, d);
}
void linerel(Plotter *p, int a, int b, int c, int d) {
  canonical ? vx_flinerel_r(p, a, b, c, d) : vx_linerel_r(p, a, b, c, d);
}
void box(Plotter *p, int a, int b, int c, int d) {
  canonical ? vx_fbox_r(p, a, b, c, d) : vx_box_r(p, a, b, c, d);
}
void boxrel(Plotter *p, int a, int b, int c, int d) {
  canonical ? vx_fboxrel_r(p, a, b, c, d) : vx_boxrel_r(p, a, b, c, d);
}
void circle(Plotter *p, int x, int y, int r) {
  canonical ? vx_fcircle_r(p, x, y, r) : vx_circle_r(p, x, y, r);
}
void circlerel(Plotter *p, int x, int y, int r) {
  canonical ? vx_fcirclerel_r(p, x, y, r) : vx_circlerel_r(p, x, y, r);
}
void ellipse(Plotter *p, int x, int y, int rx, int ry, int a) {
  canonical ? vx_fellipse_r(p, x, y, rx, ry, a) : vx_ellipse_r(p, x, y, rx, ry, a);
}
void ellipserel(Plotter *p, int x, int y, int rx, int ry, int a) {
  canonical ? vx_fellipserel_r(p, x, y, rx, ry, a) : vx_ellipserel_r(p, x, y, rx, ry, a);
}
void arc(Plotter *p, int a, int b, int c, int d, int e, int f) {
  canonical ? vx_farc_r(p, a, b, c, d, e, f) : vx_arc_r(p, a, b, c, d, e, f);
}
void arcrel(Plotter *p, int a, int b, int c, int d, int e, int f) {
  canonical ? vx_farcrel_r(p, a, b, c, d, e, f) : vx_arcrel_r(p, a, b, c, d, e, f);
}
void ellarc(Plotter *p, int a, int b, int c, int d, int e, int f) {
  canonical ? vx_fellarc_r(p, a, b, c, d, e, f) : vx_ellarc_r(p, a, b, c, d, e, f);
}
void ellarcrel(Plotter *p, int a, int b, int c, int d, int e, int f) {
  canonical ? vx_fellarcrel_r(p, a, b, c, d, e, f) : vx_ellarcrel_r(p, a, b, c, d, e, f);
}
void bezier2(Plotter *p, int a, int b, int c, int d, int e, int f) {
  canonical ? vx_fbezier2_r(p, a, b, c, d, e, f) : vx_bezier2_r(p, a, b, c, d, e, f);
}
void bezier2rel(Plotter *p, int a, int b, int c, int d, int e, int f) {
  canonical ? vx_fbezier2rel_r(p, a, b, c, d, e, f) : vx_bezier2rel_r(p, a, b, c, d, e, f);
}
void bezier3(Plotter *p, int a, int b, int c, int d, int e, int f, int g, int h) {
  canonical ? vx_fbezier3_r(p, a, b, c, d, e, f, g, h) : vx_bezier3_r(p, a, b, c, d, e, f, g, h);
}
void bezier3rel(Plotter *p, int a, int b, int c, int d, int e, int f, int g, int h) {
  canonical ? vx_fbezier3rel_r(p, a, b, c, d, e, f, g, h)
            : vx_bezier3rel_r(p, a, b, c, d, e, f, g, h);
}
void point(Plotter *p, int x, int y) { canonical ? vx_fpoint_r(p, x, y) : vx_point_r(p, x, y); }
void pointrel(Plotter *p, int x, int y) {
  canonical ? vx_fpointrel_r(p, x, y) : vx_pointrel_r(p, x, y);
}
void marker(Plotter *p, int x, int y, int type, int size) {
  canonical ? vx_fmarker_r(p, x, y, type, size) : vx_marker_r(p, x, y, type, size);
}
void markerrel(Plotter *p, int x, int y, int type, int size) {
  canonical ? vx_fmarkerrel_r(p, x, y, type, size) : vx_markerrel_r(p, x, y, type, size);
}
void linewidth(Plotter *p, int w) { canonical ? vx_flinewidth_r(p, w) : vx_linewidth_r(p, w); }
// An int array does not convert to a double array by itself as single numbers do, so the canonical
// branch copies it element by element. The caller must keep n at 16 or below, the size of d; the
// call in shapes_page passes 4.
void linedash(Plotter *p, int n, const int *dashes, int offset) {
  if (!canonical) {
    vx_linedash_r(p, n, dashes, offset);
    return;
  }
  double d[16];
  for (int i = 0; i < n; ++i) d[i] = dashes[i];
  vx_flinedash_r(p, n, d, offset);
}
void fontsize(Plotter *p, int s) { canonical ? vx_ffontsize_r(p, s) : vx_fontsize_r(p, s); }
void textangle(Plotter *p, int a) { canonical ? vx_ftextangle_r(p, a) : vx_textangle_r(p, a); }
}  // namespace twin

// Page 1: coordinates, paths, shapes and the attributes that style them.
void shapes_page(Plotter *p) {
  vx_openpl_r(p);
  // The coordinates on this page are chosen for this 1000 by 1000 space, so it has to be set
  // before anything is drawn.
  twin::space(p, 0, 0, 1000, 1000);
  vx_bgcolorname_r(p, "lightyellow");
  vx_erase_r(p);
  vx_pencolorname_r(p, "navy");
  vx_fillcolorname_r(p, "orange");
  twin::linewidth(p, 4);
  vx_linemod_r(p, "solid");
  vx_capmod_r(p, "round");
  vx_joinmod_r(p, "bevel");
  vx_fmiterlimit_r(p, 3.5);
  twin::move(p, 100, 100);
  twin::cont(p, 300, 120);
  // Relative operations count from the point just reached: 300, 120 plus 50, 80 ends the segment
  // at 350, 200.
  twin::contrel(p, 50, 80);
  // The fractional values on both pages are halves and quarters, which a double holds exactly, so
  // the numbers handed to the library carry no rounding error.
  vx_fcont_r(p, 420.5, 260.25);
  // From 420.5, 260.25 this leads to 400, 300.25.
  vx_fcontrel_r(p, -20.5, 40);
  vx_endsubpath_r(p);
  twin::moverel(p, 10, 10);
  vx_fmoverel_r(p, 5.5, -5.5);
  vx_fmove_r(p, 150.5, 600.75);
  twin::cont(p, 200, 650);
  vx_closepath_r(p);
  vx_endpath_r(p);
  vx_linemod_r(p, "dotdashed");
  twin::line(p, 10, 900, 990, 900);
  vx_fline_r(p, 10.5, 950, 990, 950.5);
  twin::linerel(p, 0, -10, 20, -10);
  vx_flinerel_r(p, 0, -20.5, 20, -20);
  // A fill setting stays in force until the next one, so the boxes are drawn with 0x8000, the
  // circles with 1, and the ellipses, arcs and curves with 0.
  vx_filltype_r(p, 0x8000);
  vx_fillmod_r(p, "winding");
  twin::box(p, 600, 600, 700, 700);
  vx_fbox_r(p, 720.5, 600, 800, 680.5);
  twin::boxrel(p, 10, 10, 30, 30);
  vx_fboxrel_r(p, 5, 5, 15.5, 15.5);
  vx_filltype_r(p, 1);
  twin::circle(p, 500, 500, 40);
  vx_fcircle_r(p, 520.5, 420, 12.25);
  twin::circlerel(p, 30, 30, 10);
  vx_fcirclerel_r(p, -30, 30, 7.5);
  vx_filltype_r(p, 0);
  twin::ellipse(p, 300, 300, 60, 30, 45);
  vx_fellipse_r(p, 320, 320, 40.5, 20.5, 30.5);
  twin::ellipserel(p, 10, 10, 20, 10, 90);
  vx_fellipserel_r(p, -10, -10, 15, 5, 15);
  vx_linemod_r(p, "shortdashed");
  // The centre comes first, then the two ends, which must lie equally far from it: 900, 200 and
  // 800, 300 are both 100 away from 800, 200, which makes a quarter circle.
  twin::arc(p, 800, 200, 900, 200, 800, 300);
  vx_farc_r(p, 800, 200, 850.5, 200, 800, 250.5);
  twin::arcrel(p, 10, 0, 20, 0, 10, 10);
  vx_farcrel_r(p, 5, 0, 10, 0, 5, 5.5);
  // Here the two ends may differ in distance from the centre: 260, 800 is 60 away and 200, 830 is
  // 30 away, giving a quarter ellipse.
  twin::ellarc(p, 200, 800, 260, 800, 200, 830);
  vx_fellarc_r(p, 200, 800, 230.5, 800, 200, 815.5);
  twin::ellarcrel(p, 10, 0, 30, 0, 10, 15);
  vx_fellarcrel_r(p, 5, 0, 15, 0, 5, 7.5);
  vx_linemod_r(p, "longdashed");
  // A bezier2 curve takes three points and a bezier3 curve four, the first and last being the ends
  // and the others control points.
  twin::bezier2(p, 100, 400, 150, 500, 200, 400);
  vx_fbezier2_r(p, 100.5, 410, 150, 510.5, 200, 410);
  twin::bezier2rel(p, 0, 0, 10, 20, 20, 0);
  vx_fbezier2rel_r(p, 0, 0, 10.5, 20, 20, 0.5);
  twin::bezier3(p, 400, 700, 420, 780, 480, 620, 500, 700);
  vx_fbezier3_r(p, 400, 710, 420.5, 790, 480, 630.5, 500, 710);
  twin::bezier3rel(p, 0, 0, 10, 40, 30, -40, 40, 0);
  vx_fbezier3rel_r(p, 0, 0, 10, 40.5, 30, -40, 40.5, 0);
  vx_linemod_r(p, "dotted");
  static const int int_dashes[] = {8, 4, 2, 4};
  // A dash pattern shows only in something drawn after it, so each form of the call is followed by
  // a line of its own, at heights 50 and 60.
  twin::linedash(p, 4, int_dashes, 2);
  twin::line(p, 20, 50, 980, 50);
  static const double dashes[] = {6.5, 3.25};
  vx_flinedash_r(p, 2, dashes, 1.5);
  vx_fline_r(p, 20, 60, 980, 60);
  vx_linemod_r(p, "disconnected");
  twin::point(p, 30, 30);
  vx_fpoint_r(p, 35.5, 30.5);
  twin::pointrel(p, 5, 5);
  vx_fpointrel_r(p, 2.5, 2.5);
  vx_linemod_r(p, "solid");
  // Nothing is drawn between the colour calls; each is made for its own sake, and the markers
  // below are drawn with whatever the last ones leave set.
  vx_pencolor_r(p, 0xFFFF, 0, 0x8000);
  vx_fillcolor_r(p, 0x1234, 0x5678, 0x9ABC);
  vx_color_r(p, 0, 0x8000, 0);
  vx_colorname_r(p, "#336699");
  vx_pentype_r(p, 1);
  twin::marker(p, 100, 200, 3, 20);
  vx_fmarker_r(p, 150.5, 200, 4, 15.5);
  twin::markerrel(p, 20, 0, 5, 10);
  vx_fmarkerrel_r(p, 20.5, 0, 65, 12.5);
  // A flush ends an open path, in the replay as in direct drawing: a filled
  // triangle begun before it is two open strokes, and so is a compound path.
  vx_filltype_r(p, 1);
  vx_fmove_r(p, 600, 100);
  vx_fcont_r(p, 700, 100);
  vx_flushpl_r(p);
  vx_fcont_r(p, 650, 180);
  vx_fcont_r(p, 600, 100);
  // Ending the subpath rather than the path lets the next triangle join this one in a compound
  // path, which the second flush then interrupts.
  vx_endsubpath_r(p);
  vx_fmove_r(p, 800, 100);
  vx_fcont_r(p, 900, 100);
  vx_flushpl_r(p);
  vx_fcont_r(p, 850, 180);
  vx_filltype_r(p, 0);
  vx_orientation_r(p, -1);
  vx_flushpl_r(p);
  vx_closepl_r(p);
}

// Page 2: transformations, the state stack and text.
void text_page(Plotter *p) {
  vx_openpl_r(p);
  vx_bgcolor_r(p, 0xFFFF, 0xF000, 0xE000);
  vx_erase_r(p);
  vx_fspace_r(p, -10.5, -10.5, 110.25, 110.25);
  vx_fspace2_r(p, 0, 0, 100, 0, 0, 100);
  // Each space call replaces the one before, so the text below is placed in a space from 0 to 100
  // both ways.
  twin::space2(p, 0, 0, 100, 0, 0, 100);
  // The transformations, font, size and text angle set from here on last until vx_restorestate_r;
  // the two calls must stay paired.
  vx_savestate_r(p);
  // The first four numbers are the identity, so this only shifts by 5, 5. The rotation, scaling
  // and translation that follow build on it.
  vx_fconcat_r(p, 1, 0, 0, 1, 5, 5);
  vx_frotate_r(p, 15.5);
  vx_fscale_r(p, 1.25, 0.75);
  vx_ftranslate_r(p, -2.5, 3);
  vx_fontname_r(p, "HersheySerif");
  twin::fontsize(p, 6);
  vx_ffontsize_r(p, 5.5);
  twin::textangle(p, 10);
  vx_ftextangle_r(p, 12.5);
  vx_fmove_r(p, 10, 80);
  // The doubled backslashes are C escapes; the library receives single ones.
  vx_label_r(p, "x\\sp2\\ep + \\mu\\r6y");
  vx_fmove_r(p, 10, 60);
  vx_alabel_r(p, 'c', 'x', "centred \\#J2422 text");
  vx_alabel_r(p, 'r', 't', "right, top");
  vx_flabelwidth_r(p, "width only");
  vx_labelwidth_r(p, "width only");
  vx_restorestate_r(p);
  // This sets the matrix outright instead of adding to it: with a scale of 2 and a shift of 10,
  // the line drawn below from 0, 0 to 40, 40 maps to 10, 10 and 90, 90.
  vx_fsetmatrix_r(p, 2, 0, 0, 2, 10, 10);
  // Queries that draw nothing, so that every operation is called once.
  vx_havecap_r(p, "WIDE_LINES");
  _vx_get_hershey_font_info(p);
  _vx_get_stick_font_info(p);
  _vx_get_pcl_font_info(p);
  _vx_get_ps_font_info(p);
  vx_fmove_r(p, 0, 0);
  vx_fcont_r(p, 40, 40);
  vx_closepl_r(p);
}

}  // namespace

int main(int argc, char **argv) {
  const char *format = "meta";
  PlotterParams *params = vx_newplparams();
  // The arguments may come in any order. Whatever is not one of the two flags is taken as the
  // format, a mistyped flag included, and the last such word wins.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--canonical") == 0)
      canonical = true;
    else if (std::strcmp(argv[i], "--portable") == 0)
      vx_setplparam(params, "META_PORTABLE", "yes");
    else
      format = argv[i];
  }
  // The parameters are handed over here, so META_PORTABLE has to be set before this call.
  Plotter *p = vx_newpl_r(format, nullptr, stdout, stderr, params);
  if (p == nullptr) {
    std::fprintf(stderr, "metagen: no plotter for `%s'\n", format);
    return 1;
  }
  shapes_page(p);
  text_page(p);
  // The plotter is deleted before the parameters it was created with, and a failure becomes exit
  // status 1.
  int status = vx_deletepl_r(p) < 0 ? 1 : 0;
  vx_deleteplparams(params);
  return status;
}
