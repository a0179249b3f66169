/* vex.h: the public interface of libvex, the device-independent plotter
   library of vexkit.

   Every drawing operation takes a Plotter first and ends in _r. Operations
   return a negative value on failure and 0 (or a documented value) on
   success. Coordinates are user coordinates, mapped onto the page by
   vx_fspace_r and the transformation operations. The interface is plain C
   so that programs in any language can link against libvex.so.2.

   Threads: plotters are independent of one another. Each thread may create,
   draw with and delete plotters of its own, in any formats, at the same
   time as other threads do; the tables the library builds on first use
   (stroke-font glyphs, font faces, colour names) are built once, safely.
   One plotter must not be used by two threads at once, nor may one
   PlotterParams be changed while another thread reads it (vx_newpl_r
   copies it); the caller serialises such use, as with a stdio stream.
   The output and error streams are the caller's: two plotters may share
   one only where stdio's own locking is enough.

   Messages: every warning and error of the library, those of the libraries
   it draws and writes with included, goes to the plotter's error stream
   (nothing when it is null), never to the process's standard error.

   Failures: a call that meets a failure (output that could not be written,
   a page that could not be made, memory that ran out) returns a negative
   value, and so does every later call on that plotter; vx_deletepl_r still
   releases it. No C++ exception leaves the library.

   Files read at run time: the outlines of the PostScript fonts for the
   bitmap formats ("png", "pnm", "gif", "X") and for the fonts "pdf"
   embeds (from /usr/share/fonts/type1/urw-base35 first), the Type 1 files of
   fonts-urw-base35, found through fontconfig by PostScript name (so
   FONTCONFIG_FILE and the rest of fontconfig's configuration apply), or in
   /usr/share/fonts/type1/urw-base35 when fontconfig has no configuration.
   A font that cannot be loaded is reported once per plotter and its text
   is drawn with a stroke font of similar shape. */
#ifndef VEX_H
#define VEX_H

#include <stdio.h>

/* The version of this header; the library of the same major version
   (libvex.so.2) serves it. */
#define VEX_VERSION_MAJOR 2
#define VEX_VERSION_MINOR 6
#define VEX_VERSION "2.6"

/* The library exports exactly these operations. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct vx_plotter Plotter;
typedef struct vx_plotter_params PlotterParams;

/* One entry of a font table; a table ends with an entry whose name is
   null. `visible` marks Hershey fonts that are listed to users, `basic`
   the stick fonts that every HP device has. */
typedef struct vx_font_info {
  const char *name;
  int visible;
  int basic;
} vx_font_info;

/* One output format of the library's table, which ends with an entry
   whose name is null. `kind` is "bitmap", "vector", "screen", "terminal" or
   "metafile". `connects` is set for a format that reaches out to something
   (a display) when a page is opened rather than when the plotter is made.
   `help_list` says which list of the programs' help texts names the format:
   1 the bitmap formats, 2 the vector formats, 0 neither. `list_fonts` and
   `help_fonts` tell whether the font listings (bare names, headed listing)
   serve the format; `fonts_note` is text the headed listing ends with, or
   null. */
typedef struct vx_format_info {
  const char *name;
  const char *kind;
  int connects;
  int help_list;
  int list_fonts;
  int help_fonts;
  const char *fonts_note;
} vx_format_info;

/* The table of output formats, in the order the programs list them. */
const vx_format_info *_vx_get_format_info(void);

/* Plotter parameters: "BG_COLOR", "BITMAPSIZE", "EMBED_FONTS",
   "EMULATE_COLOR", "MAX_LINE_LENGTH", "META_PORTABLE", "PAGESIZE",
   "RESOLUTION", "ROTATION",
   "GIF_ANIMATION", "GIF_ITERATIONS", "GIF_DELAY", "INTERLACE",
   "TRANSPARENT_COLOR", "TEXT_ENCODING" (values and defaults in libvex(3)).

   "TEXT_ENCODING" says how the bytes of labels are read: "auto" (the
   default) reads a label as UTF-8 when it is well-formed UTF-8 holding at
   least one multi-byte sequence, and as ISO Latin-1 bytes otherwise (as
   stored metafiles and older scripts have them); "latin1" always reads
   bytes, "utf8" always decodes, drawing U+FFFD (a question mark in a
   diamond) for each malformed sequence. Labels in the Japanese stroke
   font HersheyEUC are its own two-byte codes unless "utf8" is set. The
   guess does not depend on the locale, so a metafile replays alike
   everywhere. */
/* A new, empty parameter set; null when memory is exhausted. */
PlotterParams *vx_newplparams(void);
/* Sets a parameter to a copy of `value`; a null value restores the default. */
int vx_setplparam(PlotterParams *params, const char *name, const char *value);
/* Frees a parameter set. */
int vx_deleteplparams(PlotterParams *params);

/* Creates a plotter for an output format ("meta", "svg", "ps", "png", ...),
   or returns null when the format is unknown or cannot be served, or when
   `out` is null for a format that writes bytes (every one but "X"). The
   parameters are copied; `in` is unused and may be null; `err` may be null
   (messages are then dropped). */
Plotter *vx_newpl_r(const char *format, FILE *in, FILE *out, FILE *err,
                    const PlotterParams *params);
/* Ends the output and frees the plotter. */
int vx_deletepl_r(Plotter *p);

/* Page lifecycle. */
/* Begins a page with a fresh drawing state. */
int vx_openpl_r(Plotter *p);
/* Ends the page and writes it. */
int vx_closepl_r(Plotter *p);
/* Clears the page to the background colour. */
int vx_erase_r(Plotter *p);
/* Sends what has been drawn to the output (or shows it on the screen). */
int vx_flushpl_r(Plotter *p);
/* The background colour for the next erasure, by components or by name. */
int vx_bgcolor_r(Plotter *p, int red, int green, int blue);
int vx_bgcolorname_r(Plotter *p, const char *name);

/* Capabilities: "SETTABLE_BACKGROUND", "WIDE_LINES", "HERSHEY_FONTS",
   "STICK_FONTS", "EXTRA_STICK_FONTS", "PCL_FONTS", "PS_FONTS", "FIGURES"
   (zoomable figures, below), "EVENTS" (the user's actions, below). Returns 0
   when absent, nonzero when present, negative for an unknown name. */
int vx_havecap_r(Plotter *p, const char *name);

/* Font tables, ended by an entry whose name is null. */
const vx_font_info *_vx_get_hershey_font_info(Plotter *p);
const vx_font_info *_vx_get_stick_font_info(Plotter *p);
const vx_font_info *_vx_get_pcl_font_info(Plotter *p);
const vx_font_info *_vx_get_ps_font_info(Plotter *p);

/* User coordinates and the transformation from them to the page. Every
   function with an integer form (vx_space_r beside vx_fspace_r, and so on
   below) behaves as its floating-point form. */
/* Maps the user rectangle (x0, y0)-(x1, y1) onto the page's drawing area. */
int vx_fspace_r(Plotter *p, double x0, double y0, double x1, double y1);
int vx_space_r(Plotter *p, int x0, int y0, int x1, int y1);
/* Maps a parallelogram: the area's lower left corner to (x0, y0), its
   lower right to (x1, y1), its upper left to (x2, y2). */
int vx_fspace2_r(Plotter *p, double x0, double y0, double x1, double y1, double x2, double y2);
int vx_space2_r(Plotter *p, int x0, int y0, int x1, int y1, int x2, int y2);
/* The whole page of the open page in the user coordinates in effect: its
   lower left (x0, y0) and upper right (x1, y1) corners, which on a page
   that is not square reach beyond the square the drawing area is, and in
   *unit the length of one user unit in points (1/72 inch) at the page's
   real size. A pixel of the bitmap, screen and terminal formats is
   1/RESOLUTION inch (1/96 when that is unset); a metafile's page is the
   square of its PAGESIZE paper's shorter side. Any pointer may be null.
   Returns 0, or -1 with no page open. */
int vx_fpagebox_r(Plotter *p, double *x0, double *y0, double *x1, double *y1, double *unit);
/* Applies the affine matrix (m0 m1 m2 m3, translation m4 m5) to user
   coordinates before the current map. */
int vx_fconcat_r(Plotter *p, double m0, double m1, double m2, double m3, double m4, double m5);
/* Replaces the map from user coordinates to the page's default ones. */
int vx_fsetmatrix_r(Plotter *p, double m0, double m1, double m2, double m3, double m4, double m5);
/* Rotates (counter-clockwise), scales or moves the user coordinates. */
int vx_frotate_r(Plotter *p, double theta_degrees);
int vx_fscale_r(Plotter *p, double sx, double sy);
int vx_ftranslate_r(Plotter *p, double tx, double ty);

/* Paths and primitives. The rel forms take offsets from the current
   position. */
/* Moves the current point, ending the path. */
int vx_fmove_r(Plotter *p, double x, double y);
int vx_move_r(Plotter *p, int x, int y);
int vx_fmoverel_r(Plotter *p, double dx, double dy);
int vx_moverel_r(Plotter *p, int dx, int dy);
/* Adds a line from the current point to the path. */
int vx_fcont_r(Plotter *p, double x, double y);
int vx_cont_r(Plotter *p, int x, int y);
int vx_fcontrel_r(Plotter *p, double dx, double dy);
int vx_contrel_r(Plotter *p, int dx, int dy);
/* Adds lines through n points in turn, xy holding x0 y0 x1 y1 ...: the
   same as n calls of vx_fcont_r, in one call. A point that is not a
   finite number is disregarded, as vx_fcont_r disregards it, and the
   call then returns -1. */
int vx_fcontv_r(Plotter *p, int n, const double *xy);
/* A line between two points; it continues the path when it starts at the
   current point. */
int vx_fline_r(Plotter *p, double x0, double y0, double x1, double y1);
int vx_line_r(Plotter *p, int x0, int y0, int x1, int y1);
int vx_flinerel_r(Plotter *p, double dx0, double dy0, double dx1, double dy1);
int vx_linerel_r(Plotter *p, int dx0, int dy0, int dx1, int dy1);
/* A rectangle with opposite corners at the two points, a closed path. */
int vx_fbox_r(Plotter *p, double x0, double y0, double x1, double y1);
int vx_box_r(Plotter *p, int x0, int y0, int x1, int y1);
int vx_fboxrel_r(Plotter *p, double dx0, double dy0, double dx1, double dy1);
int vx_boxrel_r(Plotter *p, int dx0, int dy0, int dx1, int dy1);
/* A circle of radius r. */
int vx_fcircle_r(Plotter *p, double x, double y, double r);
int vx_circle_r(Plotter *p, int x, int y, int r);
int vx_fcirclerel_r(Plotter *p, double dx, double dy, double r);
int vx_circlerel_r(Plotter *p, int dx, int dy, int r);
/* An ellipse of semi-axes rx and ry, turned counter-clockwise by the angle. */
int vx_fellipse_r(Plotter *p, double x, double y, double rx, double ry, double angle_degrees);
int vx_ellipse_r(Plotter *p, int x, int y, int rx, int ry, int angle_degrees);
int vx_fellipserel_r(Plotter *p, double dx, double dy, double rx, double ry, double angle_degrees);
int vx_ellipserel_r(Plotter *p, int dx, int dy, int rx, int ry, int angle_degrees);
/* Arcs: centre, start point, end point; counter-clockwise from start to end
   through the smaller angle's direction as the points give it. */
/* A circular arc. */
int vx_farc_r(Plotter *p, double xc, double yc, double x0, double y0, double x1, double y1);
int vx_arc_r(Plotter *p, int xc, int yc, int x0, int y0, int x1, int y1);
int vx_farcrel_r(Plotter *p, double dxc, double dyc, double dx0, double dy0, double dx1,
                 double dy1);
int vx_arcrel_r(Plotter *p, int dxc, int dyc, int dx0, int dy0, int dx1, int dy1);
/* A quarter ellipse about the centre whose conjugate semi-diameters end
   at the two points. */
int vx_fellarc_r(Plotter *p, double xc, double yc, double x0, double y0, double x1, double y1);
int vx_ellarc_r(Plotter *p, int xc, int yc, int x0, int y0, int x1, int y1);
int vx_fellarcrel_r(Plotter *p, double dxc, double dyc, double dx0, double dy0, double dx1,
                    double dy1);
int vx_ellarcrel_r(Plotter *p, int dxc, int dyc, int dx0, int dy0, int dx1, int dy1);
/* A quadratic Bezier curve: start, control point, end. */
int vx_fbezier2_r(Plotter *p, double x0, double y0, double x1, double y1, double x2, double y2);
int vx_bezier2_r(Plotter *p, int x0, int y0, int x1, int y1, int x2, int y2);
int vx_fbezier2rel_r(Plotter *p, double dx0, double dy0, double dx1, double dy1, double dx2,
                     double dy2);
int vx_bezier2rel_r(Plotter *p, int dx0, int dy0, int dx1, int dy1, int dx2, int dy2);
/* A cubic Bezier curve: start, two control points, end. */
int vx_fbezier3_r(Plotter *p, double x0, double y0, double x1, double y1, double x2, double y2,
                  double x3, double y3);
int vx_bezier3_r(Plotter *p, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3);
int vx_fbezier3rel_r(Plotter *p, double dx0, double dy0, double dx1, double dy1, double dx2,
                     double dy2, double dx3, double dy3);
int vx_bezier3rel_r(Plotter *p, int dx0, int dy0, int dx1, int dy1, int dx2, int dy2, int dx3,
                    int dy3);
/* A point of the smallest visible size. */
int vx_fpoint_r(Plotter *p, double x, double y);
int vx_point_r(Plotter *p, int x, int y);
int vx_fpointrel_r(Plotter *p, double dx, double dy);
int vx_pointrel_r(Plotter *p, int dx, int dy);
/* Marker types 1 to 31 are shapes; 32 and above draw that character of the
   current font, centred. The size is in user units. */
int vx_fmarker_r(Plotter *p, double x, double y, int type, double size);
int vx_marker_r(Plotter *p, int x, int y, int type, int size);
int vx_fmarkerrel_r(Plotter *p, double dx, double dy, int type, double size);
int vx_markerrel_r(Plotter *p, int dx, int dy, int type, int size);
/* Draws the path built so far. */
int vx_endpath_r(Plotter *p);
/* Ends one part of a compound path; the next move begins another. */
int vx_endsubpath_r(Plotter *p);
/* Closes the current part of the path with a line to its start. */
int vx_closepath_r(Plotter *p);

/* Drawing attributes. Colour components are 16-bit (0 to 0xFFFF; only the
   low 16 bits of an int count). Colour names are the X11 names, in any
   letter case and with or without blanks, or "#rrggbb"; an unknown name is
   reported and gives the default colour (black, or white for the
   background). Line modes: "solid", "dotted", "dotdashed", "shortdashed",
   "longdashed", "dotdotdashed", "dotdotdotdashed", "disconnected". A
   negative line width is the format's default width, 0 the thinnest line.
   Fill levels: 0 no fill, 1 the fill colour, 0xFFFF white, between them a
   blend. Fill rules: "even-odd" (or "alternate") and "nonzero-winding" (or
   "winding"). */
/* The line style. */
int vx_linemod_r(Plotter *p, const char *mode);
/* The line width in user units. */
int vx_flinewidth_r(Plotter *p, double width);
int vx_linewidth_r(Plotter *p, int width);
/* A dash pattern of n lengths (drawn, skipped, ...), begun `offset` into it. */
int vx_flinedash_r(Plotter *p, int n, const double *dashes, double offset);
int vx_linedash_r(Plotter *p, int n, const int *dashes, int offset);
/* Line ends: "butt", "round", "projecting", "triangular". */
int vx_capmod_r(Plotter *p, const char *mode);
/* Line joins: "miter", "round", "bevel", "triangular". */
int vx_joinmod_r(Plotter *p, const char *mode);
/* The longest mitre, relative to the line width, before a join is bevelled. */
int vx_fmiterlimit_r(Plotter *p, double limit);
/* The colour of lines and text. */
int vx_pencolor_r(Plotter *p, int red, int green, int blue);
int vx_pencolorname_r(Plotter *p, const char *name);
/* The colour of filled regions. */
int vx_fillcolor_r(Plotter *p, int red, int green, int blue);
int vx_fillcolorname_r(Plotter *p, const char *name);
/* Both colours at once. */
int vx_color_r(Plotter *p, int red, int green, int blue);
int vx_colorname_r(Plotter *p, const char *name);
/* The fill level of closed paths (0 unfilled). */
int vx_filltype_r(Plotter *p, int level);
/* The fill rule. */
int vx_fillmod_r(Plotter *p, const char *mode);
/* 0 leaves out outlines and markers, 1 (the default) draws them. */
int vx_pentype_r(Plotter *p, int type);
/* The direction of boxes, circles and ellipses: 1 counter-clockwise, -1
   clockwise. */
int vx_orientation_r(Plotter *p, int direction);
/* Pushes the drawing state on a stack, and pops it back. */
int vx_savestate_r(Plotter *p);
int vx_restorestate_r(Plotter *p);

/* Text. The font operations return the font size then in effect (in user
   units), which callers use to place text. Until a size is set, and after a
   size of 0 or less, the size is a fiftieth of the page's width in the user
   coordinates of the moment. An empty or unknown font name selects the
   format's default font ("Helvetica" where the format has the PostScript
   fonts, else "HersheySerif"). A label moves the current point along its
   baseline to where the text ends.

   A label is read as characters ("TEXT_ENCODING" above) and may hold the
   escapes: \sp \ep superscript, \sb \eb subscript, \mk \rt mark and
   return, \r1 \r2 \r4 \r6 \r8 and \l1 ... small moves, \fR \fI \fB
   \fX \f0 \fP font styles, \*a ... Greek, \mu and the other named
   signs, \#J with four hex digits a JIS character, \\ a backslash; they
   work the same inside UTF-8 text. Each character is drawn from the font
   in effect when it has it, otherwise from the first font of its fallback
   chain that has it: for the PostScript fonts the further glyphs of the
   same font's outlines (Latin Extended, Greek, Cyrillic, signs), then
   Symbol; for the stroke fonts (whose Latin fonts also build the Latin
   Extended-A letters, dashes, quotation marks, bullet and ellipsis) the
   Greek and signs of their symbol font, HersheyCyrillic and the kana of
   HersheyEUC. A character that no font has
   is drawn as an empty box of the font's cap height, and the label is
   reported once on the error stream. Widths, centring and right alignment
   use the glyphs drawn. */
/* Selects a font by name. */
double vx_fontname_r(Plotter *p, const char *name);
/* Sets the font size in user units. */
double vx_ffontsize_r(Plotter *p, double size);
int vx_fontsize_r(Plotter *p, int size);
/* Turns the baseline of later labels counter-clockwise. */
double vx_ftextangle_r(Plotter *p, double angle_degrees);
int vx_textangle_r(Plotter *p, int angle_degrees);
/* Draws a label at the current point. h: 'l', 'c' or 'r'; v: 'b'
   (bottom), 'x' (baseline), 'c' or 't'. Labels may hold escapes such as
   \sp and \ep around a superscript (libvex(3)). */
int vx_alabel_r(Plotter *p, int h_justify, int v_justify, const char *text);
/* The same, left-justified on the baseline. */
int vx_label_r(Plotter *p, const char *text);
/* The width of a label in user units, without drawing it. */
double vx_flabelwidth_r(Plotter *p, const char *text);
int vx_labelwidth_r(Plotter *p, const char *text);
/* The width in user units that a label would have in the font `font_name`
   at the size `size` (as the font operations take them), measured as
   vx_flabelwidth_r would after setting them, but without changing the
   plotter's state or writing anything: a program decides where its text
   goes before it draws. */
double vx_ftextwidth_r(Plotter *p, const char *font_name, double size, const char *text);

/* Zoomable figures. A program that draws a plot (a frame with ticked axes
   and data inside it) may describe it as well, so that a format that can
   redraw it for other limits does so: "html" writes a page on which the
   plot zooms and pans, ticked afresh at each view by the rules below. Every
   other format (and "meta") draws only what is drawn and ignores the
   description; vx_havecap_r(p, "FIGURES") tells which formats use it.

   The calls, in order, on an open page:
     vx_beginfigure_r(p, &figure)    the frame and axes, in the user
                                     coordinates and transformation of now
     vx_figurepart_r(p, part)        what is drawn next, until the next part
                                     or the end: the drawing as usual
     vx_figureseries_r(p, &series)   the data, one series at a time, each
                                     drawn in the attributes then in effect
     vx_figurelegend_r(p, label)     what is drawn next, until the next
                                     part, legend entry or the end: the
                                     legend's entry of the series bearing
                                     the label, or (NULL) the rest of the
                                     legend; "html" keeps it over the data,
                                     and a click on an entry hides or shows
                                     its series
     vx_endfigure_r(p)
   Coordinates along an axis are "axis units": the data themselves on a
   linear axis, their base-10 logarithms on a logarithmic one. The ticks of
   a view are those of the rules of graph(1): about five intervals of 1, 2
   or 5 times a power of ten, subticks between them, decades and the marks
   at 2 to 9 times each power of ten on a logarithmic axis, and labels in
   plain or power-of-ten notation with the decimals of the spacing. */

/* One axis: its scale and the ticks of the figure's first view. */
typedef struct vx_figure_axis {
  double min, max;           /* the limits of the first view, axis units, min < max */
  int log;                   /* logarithmic (base 10) */
  int reversed;              /* drawn from max to min */
  double spacing;            /* tick spacing of the first view, axis units; 0: automatic */
  double subsubtick_spacing; /* logarithmic axis: labelled marks at the multiples
                                of this (data units) in the first view; 0: none */
  int omit_ticks;            /* neither ticks nor tick labels */
  int other_at_far;          /* the other axis crosses this one at max, not min */
} vx_figure_axis;

/* Grid styles of a figure. */
enum {
  VX_GRID_NONE = 0,  /* no frame, ticks or labels */
  VX_GRID_AXES = 1,  /* the two axis lines with their ticks */
  VX_GRID_BOX = 2,   /* a box, ticked on both sides */
  VX_GRID_FULL = 3,  /* a box with dotted grid lines at the ticks */
  VX_GRID_ORIGIN = 4 /* axes through the origin (or the nearer limit) */
};

typedef struct vx_figure {
  double left, bottom, right, top; /* the plot area, user coordinates */
  vx_figure_axis x, y;             /* horizontal and vertical */
  int grid_style;                  /* VX_GRID_* */
  double tick_size;                /* fraction of the plot area's smaller side; < 0: outwards */
  double subtick_size;             /* likewise */
  double line_width;               /* of the frame, user units; < 0: the format's default */
  const char *color;               /* of the frame and the tick labels; NULL: black */
  const char *font_name;           /* of the tick labels; NULL: the format's default */
  double font_size;                /* of the tick labels, user units */
  int clip_mode;                   /* lines of points outside the limits: 0 not drawn,
                                      1 drawn up to the limit, 2 also across the area */
} vx_figure;

/* Parts of a figure's drawing. */
enum {
  VX_PART_STATIC = 0,  /* stays as drawn at every view (a blanked background) */
  VX_PART_TITLE = 1,   /* stays as drawn */
  VX_PART_X_LABEL = 2, /* follows the horizontal axis */
  VX_PART_Y_LABEL = 3, /* follows the vertical axis and its widest tick label */
  VX_PART_FRAME = 4,   /* frame, ticks, tick labels and grid: redrawn per view */
  VX_PART_DATA = 5     /* the series: redrawn per view */
};

/* One series of points, drawn with the pen colour, line mode, line width,
   fill and font in effect at the call, as vx_fcont_r and vx_fmarker_r
   would draw them. */
typedef struct vx_figure_series {
  int n;              /* points */
  const double *xy;   /* 2n axis units: x0 y0 x1 y1 ... */
  const double *bars; /* NULL, or 4n: x low, x high, y low, y high per point */
  int bar_axes;       /* with bars: 1 horizontal, 2 vertical, 3 both */
  double bar_serif;   /* half the length of an error bar's end, user units */
  int joined;         /* lines join consecutive points */
  int continues;      /* the first point is joined to the last of the
                         previous series, in that series' attributes */
  int marker;         /* vx_fmarker_r type at each point shown; 0: none */
  double marker_size; /* user units */
  const char *label;  /* the series' name, or NULL */
} vx_figure_series;

int vx_beginfigure_r(Plotter *p, const vx_figure *figure);
int vx_figurepart_r(Plotter *p, int part);
int vx_figureseries_r(Plotter *p, const vx_figure_series *series);
int vx_figurelegend_r(Plotter *p, const char *label);
int vx_endfigure_r(Plotter *p);

/* An axis ('x' or 'y') of the figure begun holds time: seconds since
   1970-01-01 00:00 UTC, its limits included. At each view it is ticked on
   calendar units (from microseconds to centuries) and labelled concisely
   by the rules of graph(1), each label saying only what changes at its
   level, with what the labels share written once at the axis's end. The
   ticks fall in the time zone named, one of the system's tz database such
   as "Europe/Berlin" (NULL, "" or "UTC": UTC), across changes to and from
   summer time. Called between vx_beginfigure_r and vx_endfigure_r, on a
   linear axis; the spacing given for the axis is not used. */
int vx_figuretimeaxis_r(Plotter *p, int axis, const char *zone);

/* Events: the user's actions in a window ("X"; vx_havecap_r(p, "EVENTS")
   tells which formats have them). A program that lets the user zoom and pan
   its figures asks for events in a loop while the page is open, and for
   each view asked for draws the page again (vx_erase_r, the drawing with
   the figure described for the new limits, vx_flushpl_r):

     vx_event ev;
     while (vx_waitevent_r(p, &ev, -1) > 0 && ev.type != VX_EVENT_CLOSE)
       if (ev.type == VX_EVENT_VIEW) redraw(p, ev.figure, &ev);

   The library reads the gestures against the figures described on the
   page (vx_beginfigure_r), the figure under the pointer taking them: the
   wheel zooms about the pointer, dragging with the first button pans,
   dragging with Shift held zooms to the box drawn, a double click goes
   back to the full view; the keys + (or =) and - zoom about the centre of
   the figure last used (else of the first), the arrows pan it by a tenth,
   0 goes back to its full view. q, Escape and the window manager's close
   end the loop with VX_EVENT_CLOSE. The library repaints the window itself
   when it is uncovered. The full view of a figure is its view as last
   described before the first call of vx_waitevent_r on the page. A view
   is asked for only when both axes can be drawn for it: finite limits
   apart by more than a millionth of a millionth of their size, within
   10^-307 to 10^307 on a logarithmic axis. */
enum {
  VX_EVENT_VIEW = 1,  /* the user asked to see a figure for other limits */
  VX_EVENT_CLOSE = 2, /* the user closed the window */
  VX_EVENT_KEY = 3    /* a key that the library does not take for itself */
};

typedef struct vx_event {
  int type;                          /* VX_EVENT_* */
  int figure;                        /* VIEW: the figure, 0 for the page's first described */
  int full;                          /* VIEW: the full view was asked for */
  int dragging;                      /* VIEW: a drag goes on; more views follow as it moves */
  double x_min, x_max, y_min, y_max; /* VIEW: the limits, axis units,
                                        horizontal (x) and vertical (y) */
  int key;                           /* KEY: the character typed, a Unicode code point */
} vx_event;

/* Waits at most `timeout` seconds (a negative one: without end; 0: only
   looks) for the user's next action. Returns 1 with an event, 0 when none
   came in time, and -1 on a format without events, with no page open, or
   when the window is gone. After VX_EVENT_CLOSE every call returns it
   again. */
int vx_waitevent_r(Plotter *p, vx_event *event, double timeout);

/* Gives the window to a process of its own, so that the program may end
   while the user goes on looking: like fork(2), it returns twice. In the
   program it returns the new process's id; the plotter stays, but draws
   nothing any more and leaves the window alone when it is deleted. In the
   new process it returns 0: that process holds the plotter and its window,
   has its standard input, output and error on /dev/null and is in a
   session of its own (so that it outlives the terminal), and leaves with
   _exit(2) once it has deleted the plotter. The library's threads are not
   in the new process: it draws on the calling thread. Pending output of
   stdio streams is flushed first, so that it is not written twice.
   Returns -1 on a format without events, before the window is shown, in a
   process that already holds a detached window, or when fork fails. */
int vx_detach_r(Plotter *p);

#ifdef __cplusplus
}
#endif

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif /* VEX_H */
