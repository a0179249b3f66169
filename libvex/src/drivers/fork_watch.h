// Threads do not follow a process into a child of fork(): the child has
// only the thread that forked. A component that runs threads of its own
// (the painting pool, pdf's compressor, the terminals' sender) keeps a
// ForkWatch, through which it hears of every fork:
//   - before it, `rest` brings the component's threads to rest (no work in
//     hand) and takes its lock, so that the child inherits settled state
//     and a lock that nobody holds;
//   - after it, `resume` gives the lock back in the parent, and `orphan`
//     gives it back in the child and notes there that the threads are
//     gone: from then on the component does their work on the calling
//     thread, and neither waits for them nor ends them.
// Components of a lower rank rest first: one whose thread may use another
// component (the terminal's sender paints through the pool) ranks lower.
#ifndef VEX_DRIVERS_FORK_WATCH_H
#define VEX_DRIVERS_FORK_WATCH_H

namespace vx {

struct ForkHooks {
  void (*rest)(void *self);
  void (*resume)(void *self);
  void (*orphan)(void *self);
  int rank;  // 0 rests before 1
};

class ForkWatch {
 public:
  ForkWatch() = default;
  ForkWatch(const ForkWatch &) = delete;
  ForkWatch &operator=(const ForkWatch &) = delete;
  ~ForkWatch() { end(); }

  // Watches for forks on behalf of `self` until end().
  void start(const ForkHooks *hooks, void *self);
  // No more forks are heard of; the component may then be taken apart.
  void end();

 private:
  friend struct ForkRegistry;
  const ForkHooks *hooks_ = nullptr;
  void *self_ = nullptr;
  ForkWatch *prev_ = nullptr, *next_ = nullptr;
};

// Keeps what `p` points to for the rest of the process, never destroyed:
// in a child of fork the mutexes, conditions and thread handles that the
// parent's threads used can be neither waited on nor destroyed (glibc
// waits for a condition's waiters to leave before it is destroyed, and
// these never will). It stays reachable, so leak checkers pass it over.
void keep_for_good(void *p);

}  // namespace vx

#endif
