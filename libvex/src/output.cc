/*
 * Defines the two tables through which page events are sent. The metafile functions write op codes
 * and flush the writer, while the device table points straight at the renderer and wraps only the
 * driver's finish call.
 */
#include "output.h"

#include "api_internal.h"
#include "render.h"

namespace vx {

namespace {

void meta_begin_page(vx_plotter *p) {
  meta_header(*p->meta);
  put_ints(p, 'o');
  meta_path(p, MetaPath::ends);
}

void meta_end_page(vx_plotter *p) {
  put_ints(p, 'x');
  meta_flush(*p->meta, true);
}

void meta_erase(vx_plotter *p) {
  put_ints(p, 'e');
  meta_path(p, MetaPath::ends);
}

void meta_flush_page(vx_plotter *p) {
  // Direct drawing ends an open path here, so the replay must too.
  MetaWriter &w = *p->meta;
  if (w.path_open) {
    w.end_pending = true;
    w.pending_compound = w.compound;
  }
  meta_path(p, MetaPath::ends);
  meta_flush(w, true);
}

bool meta_finish(vx_plotter *p) {
  if (!p->failed) meta_flush(*p->meta, true);
  return true;
}

bool device_finish(vx_plotter *p) {
  // The tests run left to right: without a device or finish hook, or after a failure, the driver
  // is not called and the result is true.
  return p->dev == nullptr || p->ops->finish == nullptr || p->failed || p->ops->finish(p->dev) >= 0;
}

}  // namespace

// The entries are positional and four share one type, so a swapped pair would still compile.
const OutputOps metafile_output = {meta_begin_page, meta_end_page, meta_erase, meta_flush_page,
                                   meta_finish};
const OutputOps device_output = {render_begin_page, render_end_page, render_erase, render_flush,
                                 device_finish};

}  // namespace vx
