// The table of output formats: the one description of each format. Format
// lookup (vx_newpl_r), capabilities, the format lists of the programs' help
// texts and the font listings (through _vx_get_format_info) all read it.
#ifndef VEX_REGISTRY_H
#define VEX_REGISTRY_H

#include "driver.h"
#include "vex.h"

namespace vx {

enum FormatKind { kind_bitmap, kind_vector, kind_screen, kind_terminal, kind_metafile };

// Which list of the programs' help texts names the format.
enum HelpList { help_unlisted, help_bitmap, help_vector };

// What the font listings of the programs show for the format.
enum FontListing {
  fonts_none,   // neither listing serves the format
  fonts_names,  // --list-fonts only (the metafile: whatever the reader draws with)
  fonts_full,   // --help-fonts and --list-fonts
};

struct FormatEntry {
  const char *name;      // as users type it; matched in any letter case
  const DriverOps *ops;  // null only for the metafile, which records calls itself
  FormatKind kind;
  bool connects_on_open;  // reaches out (to a display) when a page opens, not before
  HelpList help;
  FontListing fonts;
  const char *fonts_note;  // lines that --help-fonts adds after the names, or null
  // How far, in device units, dropping a point of a long polyline may move
  // the drawn line (see simplify.h); 0 keeps every point.
  double simplify_tolerance = 0;
  // The step, in device units, to which a long polyline's points are
  // snapped before they are simplified (0: none): the step of the
  // coordinates the format writes, so that the corners seen are the ones
  // drawn, or (svg) a far finer one, so that a line replayed from a
  // metafile, whose points may differ in their last bits, is simplified
  // the same while the snapped line makes no visible staircase.
  double simplify_grid = 0;
};

// The entry for a format name, or null when the name is unknown.
const FormatEntry *find_format(const char *name);

// Every entry, in table order (the order of the help texts and listings).
const FormatEntry *format_table(std::size_t *count);

// Capability bits of a format (Feature); "meta" records every call and so
// reports what any format may need.
unsigned format_features(const FormatEntry *f);

}  // namespace vx

#endif
