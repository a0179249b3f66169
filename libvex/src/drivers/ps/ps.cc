// The "ps" format: PostScript with the document structuring comments, one
// page per page; a document of one page is a valid EPS file.
#include "ps_common.h"

namespace vx {

extern constexpr DriverOps driver_ps = ps_family_driver<false>(
    feature_curves | feature_dashes | feature_fill_rules | feature_wide_lines |
    feature_settable_bg | feature_ps_fonts | feature_hershey_fonts | feature_unicode_text |
    feature_multiple_pages | feature_paper);
VX_CHECK_DRIVER(driver_ps);

}  // namespace vx
