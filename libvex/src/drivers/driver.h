// The narrow interface that every output format except "meta" implements.
// A driver knows its file format and nothing of geometry: the core hands it
// pages, erases, painted paths in device coordinates and runs of text in a
// font the device has natively. Whatever a driver cannot do natively (see
// `features`), the core does for it before calling.
//
// Device coordinates have their origin at the lower left corner of the page
// and y growing upwards, in the units page_size reports; a format whose own
// y axis points down (SVG, bitmaps) flips y itself. Angles are degrees,
// counter-clockwise.
#ifndef VEX_DRIVER_H
#define VEX_DRIVER_H

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "../path.h"

// The plotter's parameters; read them with the lookup of ../params.h.
struct vx_plotter_params;
// A figure's description and a window's event (vex.h).
struct vx_figure;
struct vx_event;

namespace vx {

struct Color16 {
  std::uint16_t r = 0, g = 0, b = 0;
};

enum Cap { cap_butt = 0, cap_round = 1, cap_projecting = 2, cap_triangular = 3 };
enum Join { join_miter = 0, join_round = 1, join_bevel = 2, join_triangular = 3 };
enum FillRule { fill_even_odd = 0, fill_nonzero = 1 };

// How a path is painted. Lengths are in device units.
struct PaintStyle {
  bool stroke = true;
  Color16 pen;
  double line_width = 1.0;  // 0 asks for the thinnest line the device draws
  Cap cap = cap_butt;
  Join join = join_miter;
  double miter_limit = 10.4334305246;
  std::vector<double> dashes;  // on, off, on, ... ; empty for solid
  double dash_offset = 0.0;
  bool fill = false;
  Color16 fill_color;  // already blended towards white by the fill level
  FillRule fill_rule = fill_even_odd;
  // One of many copies of a small shape (a marker): a driver may define it
  // once and place the copies.
  bool repeated_shape = false;
  // The path holds a long polyline that was simplified: a driver may write
  // it in a shorter form (drawn the same).
  bool simplified = false;
};

// A run of text in a native font, placed at its baseline start.
struct TextRun {
  std::string font;  // the device's own font name, e.g. "Times-Roman"
  double size = 0;   // device units
  Point origin;      // start of the baseline, device units
  double angle = 0;  // degrees, counter-clockwise, in device space
  double width = 0;  // advance of the whole run, device units
  Color16 color;
  // The glyphs, one per byte of `text`: the byte is the glyph's code in the
  // font's 8-bit encoding (ISO Latin-1 for the PostScript fonts, their own
  // for Symbol and ZapfDingbats), and the same place of `chars` is the
  // Unicode character the glyph shows (for ZapfDingbats its code). A glyph
  // that the 8-bit encoding lacks has the byte 0; only a driver with
  // feature_unicode_text is given such glyphs, and ps_glyph_name (in
  // text/metrics.h) names them for the PostScript outlines.
  std::string text;
  std::u32string chars;
  // Under a transformation that stretches, shears or mirrors text, the
  // device vectors of one em along the baseline and up across it; both
  // zero when size and angle say it all. A driver that cannot draw such
  // text may use size and angle alone.
  Point along_em{0, 0}, across_em{0, 0};
  // A run in an installed font that stands in for characters no font of
  // the label's chain has: `font` is then that font's family, each byte of
  // `text` is 0 and `chars` holds the characters. Here are the generic
  // family ("sans-serif", "serif", "monospace"), weight and slant of the
  // label's font. Only a driver with feature_fallback_text is given such
  // runs; the others are given the glyphs' outlines, filled.
  struct Fallback {
    std::string generic;  // empty for a run of a native font
    bool bold = false, italic = false;
    int font = -1;  // the stand-in's number (text/system_fonts.h)
  } fallback;
};

// The device page: the core maps the drawing area (the largest centred
// square, or the whole bitmap) to device units before calling a driver.
struct PageSetup {
  double width = 0, height = 0;  // the whole page, device units
  int number = 0;                // 1 for the first page
  Color16 background;
  bool transparent = false;
};

enum Feature : unsigned {
  feature_curves = 1u << 0,      // paints cubic segments
  feature_dashes = 1u << 1,      // paints PaintStyle::dashes itself
  feature_fill_rules = 1u << 2,  // honours both fill rules
  feature_wide_lines = 1u << 3,
  feature_settable_bg = 1u << 4,
  feature_ps_fonts = 1u << 5,  // draws TextRun in the 35 PostScript fonts
  feature_pcl_fonts = 1u << 6,
  feature_stick_fonts = 1u << 7,
  feature_hershey_fonts = 1u << 8,  // the core strokes them; always true but meta
  feature_extra_stick_fonts = 1u << 9,
  feature_multiple_pages = 1u << 10,  // the file holds several pages
  feature_paper = 1u << 11,           // the page is the PAGESIZE paper: its offsets apply
  feature_unicode_text = 1u << 12,    // draws any glyph of the PostScript fonts' outlines
  feature_fallback_text = 1u << 13,   // names installed fonts for TextRun::fallback runs
  feature_figures = 1u << 14,         // redraws the figures described to it (figure.h)
  feature_events = 1u << 15,          // a window that reads the user's gestures (wait_event)
};

struct FigureFrame;
struct FigureSeries;
struct Affine;

// One format's operations. Drivers fill it with designated initializers
// and leave out what they have nothing to do for: an absent operation is
// skipped by the core. page_size, create and destroy are always present.
struct DriverOps {
  unsigned features = 0;            // Feature bits
  double default_line_width = 1.0;  // device units, for a negative line width
  // Device units in an inch of the page's real size; 0 for a device of
  // pixels, whose inch is the RESOLUTION parameter's (96 when unset).
  double units_per_inch = 0.0;
  // Device units of the page for the given parameters.
  void (*page_size)(const vx_plotter_params *params, double *width, double *height) = nullptr;
  // The device's state, or null when it cannot be made (reported on err).
  void *(*create)(std::FILE *out, std::FILE *err, const vx_plotter_params *params) = nullptr;
  void (*begin_page)(void *dev, const PageSetup &page) = nullptr;
  void (*end_page)(void *dev) = nullptr;
  void (*erase)(void *dev, Color16 background) = nullptr;
  void (*paint_path)(void *dev, const Path &path, const PaintStyle &style) = nullptr;
  // Many small shapes in one style (markers, style.repeated_shape), placed
  // already, each painted as paint_path would paint it. Absent: the core
  // hands them to paint_path one by one.
  void (*paint_markers)(void *dev, std::span<const Path> shapes, const PaintStyle &style) = nullptr;
  void (*draw_text)(void *dev, const TextRun &run) = nullptr;
  void (*flush)(void *dev) = nullptr;
  // At deletion: trailer, file written; <0 on failure. Absent: nothing left.
  int (*finish)(void *dev) = nullptr;
  void (*destroy)(void *dev) = nullptr;
  // The page size when the device finds it out for itself (a terminal's
  // window); when present it answers instead of page_size.
  void (*device_page_size)(void *dev, double *width, double *height) = nullptr;
  // True once the device has lost output (a write failed) or could not make
  // its page; it stays true. Absent: the device cannot fail.
  bool (*failed)(const void *dev) = nullptr;
  // Whether a native font that the features promise can be drawn now (its
  // outlines were found and loaded); the core strokes the text of one that
  // cannot. Absent: every such font can.
  bool (*has_font)(void *dev, const char *font) = nullptr;
  // A device that shows the drawing as it grows (a terminal's or a window's
  // live view) also shows the path still being drawn. After the open path
  // grows, when wants_open_path says so, open_path is given the whole path
  // so far and the style it would be painted in; the path only grows until
  // it ends, and then the next painting, or an empty path, says so.
  // Absent: a path is seen once it is painted.
  bool (*wants_open_path)(const void *dev) = nullptr;
  void (*open_path)(void *dev, const Path &path, const PaintStyle &style) = nullptr;
  // A figure described by the caller (feature_figures): it begins, the
  // parts of its drawing follow (the paths and text between are the part's),
  // its series are handed over, and it ends.
  void (*begin_figure)(void *dev, const FigureFrame &figure) = nullptr;
  void (*figure_part)(void *dev, int part) = nullptr;
  void (*figure_series)(void *dev, const FigureSeries &series) = nullptr;
  void (*end_figure)(void *dev) = nullptr;
  // A part of the figure's legend follows: the entry of the series with
  // the label, or (null) the rest of the legend. Absent: it is drawn as
  // the part it is in.
  void (*figure_legend)(void *dev, const char *label) = nullptr;
  // An axis ('x' or 'y') of the figure begun is a time axis, in a zone of
  // the tz database ("" for UTC). Absent: the figure is drawn as ticked.
  void (*figure_time_axis)(void *dev, int axis, const char *zone) = nullptr;
  // A window that reads the user's gestures (feature_events): the frame
  // and axes of each figure described on the page, with the map from its
  // user coordinates to device units, for the gestures to be read against;
  // the next event (vx_waitevent_r); the hand-over of the window to a
  // process of its own (vx_detach_r).
  void (*note_figure)(void *dev, const vx_figure &figure, const Affine &to_device) = nullptr;
  int (*wait_event)(void *dev, vx_event *event, double timeout) = nullptr;
  int (*detach)(void *dev) = nullptr;
};

// A driver's capabilities must agree with its operations: the core hands
// native text only to a driver that can draw it, and needs the page size,
// the device state and its release from every driver.
constexpr bool driver_is_consistent(const DriverOps &ops) {
  const unsigned native_text = feature_ps_fonts | feature_pcl_fonts | feature_stick_fonts;
  if (ops.page_size == nullptr || ops.create == nullptr || ops.destroy == nullptr) return false;
  if ((ops.features & native_text) != 0 && ops.draw_text == nullptr) return false;
  if ((ops.features & feature_extra_stick_fonts) != 0 && (ops.features & feature_stick_fonts) == 0)
    return false;
  if ((ops.wants_open_path == nullptr) != (ops.open_path == nullptr)) return false;
  if ((ops.features & feature_figures) != 0 &&
      (ops.begin_figure == nullptr || ops.figure_part == nullptr || ops.figure_series == nullptr ||
       ops.end_figure == nullptr))
    return false;
  if ((ops.features & feature_events) != 0 &&
      (ops.note_figure == nullptr || ops.wait_event == nullptr || ops.detach == nullptr))
    return false;
  return true;
}

// Checks a driver when it is compiled. GCC cannot compare function
// addresses in constant expressions under -fsanitize=undefined, so the
// sanitizer builds leave the check to the format-table test.
#ifdef VEX_SANITIZED
#define VX_CHECK_DRIVER(ops) static_assert(true)
#else
#define VX_CHECK_DRIVER(ops) \
  static_assert(driver_is_consistent(ops), #ops ": its capabilities need operations it lacks")
#endif

// Each format's driver is defined in its own file as
//   extern constexpr DriverOps driver_svg = {.features = ..., ...};
//   VX_CHECK_DRIVER(driver_svg);
// and named only in its row of the format table (registry.cc).

}  // namespace vx

#endif
