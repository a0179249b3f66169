// The font tables behind the listings: which names each family offers.
#ifndef VEX_TEXT_FONTTABLES_H
#define VEX_TEXT_FONTTABLES_H

namespace vx {

// A PCL or stick font, measured with a PostScript font of the same design.
struct NativeAlias {
  const char *name;
  const char *measured_as;
  const char *symbol_font;
  bool basic;  // stick fonts that every HP device has
};
extern const NativeAlias pcl_fonts[];    // ended by a null name
extern const NativeAlias stick_fonts[];  // ended by a null name

}  // namespace vx

#endif
