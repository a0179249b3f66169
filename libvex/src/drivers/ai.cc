// The "ai" format: encapsulated PostScript in the form drawing editors of
// the Illustrator family read, painted with their operators. The file holds
// one page: a later page replaces an earlier one.
#include "ps_common.h"

namespace vx {

namespace {

PsDoc &doc(void *dev) { return *static_cast<PsDoc *>(dev); }

}  // namespace

extern const DriverOps driver_ai = {
    "ai",
    feature_curves | feature_dashes | feature_fill_rules | feature_wide_lines | feature_settable_bg | feature_ps_fonts | feature_hershey_fonts | feature_paper,
    0.6,  // points: the default line width
    ps_page_size,
    [](std::FILE *out, std::FILE *, const vx_plotter_params *) -> void * { return ps_create(out, true); },
    [](void *dev, const PageSetup &page) { ps_begin_page(doc(dev), page); },
    [](void *) {},
    [](void *dev, Color16 bg) { ps_erase(doc(dev), bg); },
    [](void *dev, const Path &path, const PaintStyle &style) { ps_paint(doc(dev), path, style); },
    [](void *dev, const TextRun &run) { ps_text(doc(dev), run); },
    nullptr,
    [](void *dev) { return ps_finish(doc(dev)); },
    [](void *dev) { delete static_cast<PsDoc *>(dev); },
};

}  // namespace vx
