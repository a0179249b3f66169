// Thin dashed lines and thin markers painted on other threads while the
// drawing goes on: a plot of many long dashed lines spends most of its time
// walking dashes, a scatter plot of a million circles painting them.
// Each path's coverage is worked out on one of the pool's threads, in a
// mask of that thread's own, and the masks are blended into the pixels in
// the order the paths were handed over, so the image is byte for byte the
// one painting them one after the other gives.
#ifndef VEX_RASTER_THIN_POOL_H
#define VEX_RASTER_THIN_POOL_H

#include <cstddef>

#include "../../path.h"
#include "../driver.h"
#include "lines.h"

namespace vx {

struct ThinPool;

// The threads this process may run at once (its processor affinity).
std::size_t usable_processors();

// A pool of `workers` threads painting into the image `t`, `height` pixels
// high; null when not one thread could be started.
ThinPool *thin_pool_start(const PixelTarget &t, double height, std::size_t workers);

// Hands over a thin dashed path, which the pool copies, after the shapes
// gathered so far; it waits while the pool has a few jobs in hand for every
// thread.
void thin_pool_paint(ThinPool &pool, const Path &path, const PaintStyle &style);

// Hands over a small solid shape (a marker), flattened first with
// `tolerance` when it has curves (0: it has none). Shapes are gathered into
// jobs of many, each still blended on its own.
void thin_pool_shape(ThinPool &pool, const Path &path, double tolerance, Color16 pen);

// Whether shapes are gathered that are not handed over yet.
bool thin_pool_gathering(const ThinPool &pool);

// Waits until every path handed over is in the pixels. Rethrows what
// stopped a thread painting one (no memory); that path is left out.
void thin_pool_settle(ThinPool &pool);

// Settles, setting errors aside, and ends the threads.
void thin_pool_stop(ThinPool *pool);

}  // namespace vx

#endif
