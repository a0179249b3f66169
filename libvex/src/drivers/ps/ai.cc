// The "ai" format: encapsulated PostScript in the form drawing editors of
// the Illustrator family read, painted with their operators. The file holds
// one page: a later page replaces an earlier one.
#include "ps_common.h"

namespace vx {

extern constexpr DriverOps driver_ai =
    ps_family_driver<true>(feature_curves | feature_dashes | feature_fill_rules |
                           feature_wide_lines | feature_settable_bg | feature_ps_fonts |
                           feature_hershey_fonts | feature_unicode_text | feature_paper);
VX_CHECK_DRIVER(driver_ai);

}  // namespace vx
