// The table of output formats that vx_newpl_r looks names up in.
#ifndef VEX_REGISTRY_H
#define VEX_REGISTRY_H

#include "driver.h"

namespace vx {

struct FormatEntry {
  const char *name;        // as users type it; matched in any letter case
  const DriverOps *ops;    // null for "meta", and for a driver not built
  bool is_meta;
};

// The entry for a format name, or null when the name is unknown. An entry
// whose driver is not built has ops == null and is_meta false.
const FormatEntry *find_format(const char *name);

// Capability bits of a format (Feature); "meta" records every call and so
// reports what any format may need.
unsigned format_features(const FormatEntry *f);

}  // namespace vx

#endif
