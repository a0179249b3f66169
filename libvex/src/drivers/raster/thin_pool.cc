#include "thin_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "../../geometry.h"
#include "../fork_watch.h"
#include "thin.h"

namespace vx {

namespace {

// The end of one small shape in a job's path, and how it is painted.
struct ShapeEnd {
  std::size_t ops, pts;
  double tolerance;  // flattened first with it; 0: lines only
  Color16 pen;
};

// One dashed path, or a run of small solid shapes one after the other in
// `path` (markers), each blended on its own.
struct ThinJob {
  Path path;
  PaintStyle style;
  std::vector<ShapeEnd> shapes;  // a run of shapes when not empty
  std::uint64_t ticket = 0;      // its place in the order of blending
};

// Shapes gathered into one job: a marker is a few dozen pixels, far too
// little work to hand over alone.
constexpr std::size_t shapes_per_job = 256;

// Paths in hand for each thread before the drawing thread waits: enough
// that no thread waits for work, few enough that memory stays small.
constexpr std::size_t jobs_per_worker = 2;

// The scratch space of a thread painting jobs.
struct Painter {
  Path one;
  std::vector<Stamp> stamps;
  std::vector<std::size_t> stamp_ends;
};

}  // namespace

struct ThinPool {
  PixelTarget target;
  double height = 0;
  std::mutex m;
  std::condition_variable work;  // a job to take, or stopping
  std::condition_variable room;  // room in the queue
  std::condition_variable turn;  // a path blended
  std::deque<ThinJob> queue;
  std::uint64_t handed = 0;   // tickets given out
  std::uint64_t blended = 0;  // the next ticket to blend
  std::size_t started = 0;    // threads running their loop
  bool stopping = false;
  std::exception_ptr error;
  std::vector<CoverageMask> masks;  // one for each thread
  std::vector<std::thread> threads;
  ThinJob gathering;  // shapes not handed over yet (the drawing thread's)
  // In a child of fork the threads are gone: jobs are painted as they are
  // handed over, on the calling thread, with the first thread's mask.
  bool orphaned = false;
  Painter orphan_painter;
  ForkWatch watch;  // last: it stops watching before the rest goes
};

namespace {

// Paints a run of shapes, each into `stamps` on its own: stamp_ends[i] is
// where the stamps of shape i end.
void paint_shapes(ThinPool &p, CoverageMask &mask, const ThinJob &job, Path &one,
                  std::vector<Stamp> &stamps, std::vector<std::size_t> &stamp_ends) {
  std::size_t op = 0, pt = 0;
  for (const ShapeEnd &e : job.shapes) {
    one.ops.assign(job.path.ops.begin() + static_cast<std::ptrdiff_t>(op),
                   job.path.ops.begin() + static_cast<std::ptrdiff_t>(e.ops));
    one.pts.assign(job.path.pts.begin() + static_cast<std::ptrdiff_t>(pt),
                   job.path.pts.begin() + static_cast<std::ptrdiff_t>(e.pts));
    op = e.ops;
    pt = e.pts;
    if (e.tolerance > 0)
      mask_thin_path(p.target, mask, flatten(one, e.tolerance), p.height);
    else
      mask_thin_path(p.target, mask, one, p.height);
    take_stamps(mask, p.target, stamps);
    stamp_ends.push_back(stamps.size());
  }
}

#ifdef VEX_FAULT_INJECTION
// Test builds only: VEX_TEST_PAINTING_FAILS=N makes the painting of the
// N-th job handed to any pool of the process run out of memory, so that
// tests see how such a failure reaches the caller.
void injected_fault() {
  static const long fail_at = [] {
    const char *v = std::getenv("VEX_TEST_PAINTING_FAILS");
    return v != nullptr ? std::atol(v) : 0L;
  }();
  static std::atomic<long> jobs{0};
  if (fail_at > 0 && ++jobs == fail_at) throw std::bad_alloc();
}
#else
void injected_fault() {}
#endif

// Works out a job's coverage in `mask`; false when it could not be (no
// memory), which is kept for thin_pool_settle to rethrow.
bool paint_job(ThinPool &p, CoverageMask &mask, const ThinJob &job, Painter &w) {
  w.stamps.clear();
  w.stamp_ends.clear();
  try {
    injected_fault();
    if (!job.shapes.empty())
      paint_shapes(p, mask, job, w.one, w.stamps, w.stamp_ends);
    else if (!mask_thin_dashed(p.target, mask, job.path, job.style, p.height))
      mask_thin_path(p.target, mask, job.path, p.height);
    return true;
  } catch (...) {
    std::lock_guard<std::mutex> lock(p.m);
    if (!p.error) p.error = std::current_exception();
    return false;
  }
}

// Blends a painted job into the pixels, in its turn.
void blend_job(ThinPool &p, CoverageMask &mask, const ThinJob &job, bool painted,
               const Painter &w) {
  if (!painted) {
    clear_mask(mask);  // what was painted of it goes unseen
  } else if (!job.shapes.empty()) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < job.shapes.size(); ++i) {
      blend_stamps(p.target, w.stamps.data() + from, w.stamp_ends[i] - from, job.shapes[i].pen);
      from = w.stamp_ends[i];
    }
  } else {
    blend_mask(p.target, mask, job.style.pen);
  }
}

void worker_loop(ThinPool &p, std::size_t index) {
  CoverageMask &mask = p.masks[index];
  Painter w;
  {
    std::lock_guard<std::mutex> lock(p.m);
    ++p.started;
  }
  p.turn.notify_all();
  for (;;) {
    ThinJob job;
    {
      std::unique_lock<std::mutex> lock(p.m);
      p.work.wait(lock, [&p] { return p.stopping || !p.queue.empty(); });
      if (p.queue.empty()) return;
      job = std::move(p.queue.front());
      p.queue.pop_front();
    }
    p.room.notify_one();
    const bool painted = paint_job(p, mask, job, w);
    {
      std::unique_lock<std::mutex> lock(p.m);
      p.turn.wait(lock, [&] { return p.blended == job.ticket; });
    }
    // Its turn: no other thread touches the pixels until `blended` moves on.
    blend_job(p, mask, job, painted, w);
    // The job's memory goes before the job counts as done: a pool at rest
    // is then in no allocator's lock, which a child of fork would inherit
    // held (not every allocator takes its locks around a fork).
    job = ThinJob{};
    {
      std::lock_guard<std::mutex> lock(p.m);
      ++p.blended;
    }
    p.turn.notify_all();
  }
}

// Before a fork: every thread has started (none is still being set up,
// inside the runtime's allocator), every job handed over is in the pixels,
// and the lock is held, so that the child finds the pool settled.
void pool_rest(void *self) {
  auto &p = *static_cast<ThinPool *>(self);
  std::unique_lock<std::mutex> lock(p.m);
  p.turn.wait(lock, [&p] { return p.blended == p.handed && p.started == p.threads.size(); });
  lock.release();
}

void pool_resume(void *self) { static_cast<ThinPool *>(self)->m.unlock(); }

void pool_orphan(void *self) {
  auto &p = *static_cast<ThinPool *>(self);
  p.orphaned = true;
  p.m.unlock();
}

constexpr ForkHooks pool_fork_hooks{pool_rest, pool_resume, pool_orphan, 1};

}  // namespace

std::size_t usable_processors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

ThinPool *thin_pool_start(const PixelTarget &t, double height, std::size_t workers) {
  auto *p = new (std::nothrow) ThinPool;
  if (p == nullptr) return nullptr;
  p->target = t;
  p->height = height;
  // The masks are made here, so that a thread that starts has one; with
  // too little memory for them there are fewer threads, or no pool.
  try {
    p->masks.reserve(workers);
    p->threads.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
      CoverageMask mask;
      fit_mask(t, mask);
      p->masks.push_back(std::move(mask));
    }
  } catch (const std::bad_alloc &) {
  }
  try {
    for (std::size_t i = 0; i < p->masks.size(); ++i)
      p->threads.emplace_back(worker_loop, std::ref(*p), i);
  } catch (...) {
    // As many threads as could be started; none, and there is no pool.
  }
  if (p->threads.empty()) {
    delete p;
    return nullptr;
  }
  p->watch.start(&pool_fork_hooks, p);
  return p;
}

namespace {

void hand_over(ThinPool &p, ThinJob &&job) {
  if (p.orphaned) {
    Painter &w = p.orphan_painter;
    blend_job(p, p.masks[0], job, paint_job(p, p.masks[0], job, w), w);
    return;
  }
  {
    std::unique_lock<std::mutex> lock(p.m);
    p.room.wait(lock, [&p] { return p.queue.size() < jobs_per_worker * p.threads.size(); });
    job.ticket = p.handed;
    p.queue.push_back(std::move(job));
    ++p.handed;
  }
  p.work.notify_one();
}

// Hands over the shapes gathered so far, which come before what follows.
void hand_over_shapes(ThinPool &p) {
  if (p.gathering.shapes.empty()) return;
  ThinJob job = std::move(p.gathering);
  p.gathering = ThinJob{};
  hand_over(p, std::move(job));
}

}  // namespace

void thin_pool_paint(ThinPool &p, const Path &path, const PaintStyle &style) {
  hand_over_shapes(p);
  hand_over(p, ThinJob{path, style, {}, 0});
}

void thin_pool_shape(ThinPool &p, const Path &path, double tolerance, Color16 pen) {
  ThinJob &g = p.gathering;
  const std::size_t ops = g.path.ops.size(), pts = g.path.pts.size();
  try {
    g.path.ops.insert(g.path.ops.end(), path.ops.begin(), path.ops.end());
    g.path.pts.insert(g.path.pts.end(), path.pts.begin(), path.pts.end());
    g.shapes.push_back({g.path.ops.size(), g.path.pts.size(), tolerance, pen});
  } catch (...) {
    // Out of memory: the shapes gathered before stay as they were.
    g.path.ops.resize(ops);
    g.path.pts.resize(pts);
    throw;
  }
  if (g.shapes.size() >= shapes_per_job) hand_over_shapes(p);
}

bool thin_pool_gathering(const ThinPool &p) { return !p.gathering.shapes.empty(); }

void thin_pool_settle(ThinPool &p) {
  hand_over_shapes(p);
  std::unique_lock<std::mutex> lock(p.m);
  if (!p.orphaned) p.turn.wait(lock, [&p] { return p.blended == p.handed; });
  if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
}

void thin_pool_stop(ThinPool *p) {
  if (p == nullptr) return;
  try {
    thin_pool_settle(*p);
  } catch (...) {
  }
  if (p->orphaned) {
    // The threads, and the conditions they waited on, stay as they are.
    p->watch.end();
    p->masks.clear();
    p->masks.shrink_to_fit();
    keep_for_good(p);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(p->m);
    p->stopping = true;
  }
  p->work.notify_all();
  for (std::thread &th : p->threads) th.join();
  p->watch.end();
  delete p;
}

}  // namespace vx
