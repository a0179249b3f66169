// The font and font size that a plotter's drawing state stands for: what
// the size queries answer and labels are drawn in, whatever the format.
#ifndef VEX_FONT_IN_EFFECT_H
#define VEX_FONT_IN_EFFECT_H

struct vx_plotter;

namespace vx {

// Until a font size is set it is this share of the page's width.
constexpr double default_font_fraction = 1.0 / 50.0;

// The font size in effect, in user units: the state's, or until one is set
// a fiftieth of the page's width in the user coordinates in effect.
double font_size_in_effect(const vx_plotter *p);
// The font that is used for the state's font name on this plotter: the
// name itself where the format has it, else the format's default.
const char *resolved_font(const vx_plotter *p);
// The font used for a font name on this plotter.
const char *font_for_name(const vx_plotter *p, const char *name);

}  // namespace vx

#endif
