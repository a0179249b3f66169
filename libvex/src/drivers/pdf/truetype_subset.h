// A TrueType font cut down to some of its glyphs, for a document to embed:
// the glyphs keep their numbers (so that a PDF CID font can name them by
// number), the others are left empty, and only the tables that draw glyphs
// are kept (glyf, loca, head, hhea, hmtx, maxp, and the hinting programs
// cvt, fpgm and prep where the font has them).
#ifndef VEX_DRIVERS_TRUETYPE_SUBSET_H
#define VEX_DRIVERS_TRUETYPE_SUBSET_H

#include <functional>
#include <set>
#include <string>

namespace vx {

// Gives the bytes of a table of the font by its tag; false when the font
// has no such table.
using TableSource = std::function<bool(const char tag[4], std::string *out)>;

// The font program holding the glyphs asked for, glyph 0 and the parts of
// composite glyphs among them; false when the font's tables are not laid
// out as TrueType's.
bool truetype_subset(const TableSource &tables, const std::set<unsigned> &glyphs, std::string *out);

}  // namespace vx

#endif
