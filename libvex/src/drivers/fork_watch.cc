#include "fork_watch.h"

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <new>

namespace vx {

// The watches of the process, in a list threaded through them (so that
// watching never allocates), and the fork handlers that walk it. The lock
// is held from before a fork to after it, so that no watch comes or goes
// while components rest.
struct ForkRegistry {
  static std::mutex &lock() {
    static std::mutex m;
    return m;
  }
  static ForkWatch *&head() {
    static ForkWatch *h = nullptr;
    return h;
  }

  static void before() {
    lock().lock();
    for (int rank = 0; rank <= 1; ++rank)
      for (ForkWatch *w = head(); w != nullptr; w = w->next_)
        if (w->hooks_->rank == rank) w->hooks_->rest(w->self_);
  }
  static void in_parent() {
    for (ForkWatch *w = head(); w != nullptr; w = w->next_) w->hooks_->resume(w->self_);
    lock().unlock();
  }
  static void in_child() {
    for (ForkWatch *w = head(); w != nullptr; w = w->next_) w->hooks_->orphan(w->self_);
    lock().unlock();
  }
};

void ForkWatch::start(const ForkHooks *hooks, void *self) {
  static std::once_flag once;
  std::call_once(once, [] {
    pthread_atfork(ForkRegistry::before, ForkRegistry::in_parent, ForkRegistry::in_child);
  });
  end();
  std::lock_guard<std::mutex> hold(ForkRegistry::lock());
  hooks_ = hooks;
  self_ = self;
  prev_ = nullptr;
  next_ = ForkRegistry::head();
  if (next_ != nullptr) next_->prev_ = this;
  ForkRegistry::head() = this;
}

void ForkWatch::end() {
  if (hooks_ == nullptr) return;
  std::lock_guard<std::mutex> hold(ForkRegistry::lock());
  if (prev_ != nullptr)
    prev_->next_ = next_;
  else
    ForkRegistry::head() = next_;
  if (next_ != nullptr) next_->prev_ = prev_;
  hooks_ = nullptr;
  prev_ = next_ = nullptr;
}

namespace {

struct Kept {
  void *what;
  Kept *next;
};
std::atomic<Kept *> kept{nullptr};

}  // namespace

void keep_for_good(void *p) {
  if (p == nullptr) return;
  Kept *k = new (std::nothrow) Kept{p, kept.load()};
  if (k == nullptr) return;  // no memory: it stays unreleased all the same
  while (!kept.compare_exchange_weak(k->next, k)) {
  }
}

}  // namespace vx
