#include "terminal_signals.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace vx {

namespace {

constexpr int guarded_signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int guarded_count = 3;
constexpr int room_wait_ms = 1000;  // for the terminator, on a stalled link

// What the handler needs, set before it is installed. Only one picture is
// guarded at a time (`guarding`).
std::atomic<bool> guarding{false};
int guard_fd = -1;
const char *guard_end = nullptr;
std::size_t guard_end_size = 0;
struct sigaction earlier[guarded_count];
bool installed[guarded_count];
volatile std::sig_atomic_t ended = 0;  // the terminator has been written

int index_of(int sig) {
  for (int i = 0; i < guarded_count; ++i)
    if (guarded_signals[i] == sig) return i;
  return -1;
}

// Only async-signal-safe calls: poll, write, sigaction, raise.
void on_signal(int sig, siginfo_t *info, void *context) {
  const int saved_errno = errno;
  if (!ended) {
    ended = 1;
    std::size_t at = 0;
    while (at < guard_end_size) {
      pollfd p{guard_fd, POLLOUT, 0};
      if (poll(&p, 1, room_wait_ms) <= 0) break;
      const ssize_t k = write(guard_fd, guard_end + at, guard_end_size - at);
      if (k > 0)
        at += static_cast<std::size_t>(k);
      else if (k < 0 && errno != EINTR && errno != EAGAIN)
        break;
    }
  }
  const int i = index_of(sig);
  const struct sigaction &was = earlier[i < 0 ? 0 : i];
  if (i < 0 || (!(was.sa_flags & SA_SIGINFO) && was.sa_handler == SIG_DFL)) {
    // Dies as it would have: the signal is blocked in its handler, so it
    // is delivered, under the default action, when this returns.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
  } else if (was.sa_flags & SA_SIGINFO) {
    was.sa_sigaction(sig, info, context);
  } else if (was.sa_handler != SIG_IGN) {
    was.sa_handler(sig);
  }
  errno = saved_errno;
}

// Installs the handler for the signals not ignored; false when another
// picture is guarded.
bool guard(int fd, std::string_view terminator) {
  bool expected = false;
  if (!guarding.compare_exchange_strong(expected, true)) return false;
  guard_fd = fd;
  guard_end = terminator.data();
  guard_end_size = terminator.size();
  ended = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  for (int i = 0; i < guarded_count; ++i) {
    installed[i] = false;
    if (sigaction(guarded_signals[i], nullptr, &earlier[i]) != 0) continue;
    if (!(earlier[i].sa_flags & SA_SIGINFO) && earlier[i].sa_handler == SIG_IGN) continue;
    struct sigaction mine {};
    mine.sa_sigaction = on_signal;
    mine.sa_flags = SA_SIGINFO;  // no SA_RESTART: a blocked write returns
    sigemptyset(&mine.sa_mask);
    for (int s : guarded_signals) sigaddset(&mine.sa_mask, s);
    installed[i] = sigaction(guarded_signals[i], &mine, nullptr) == 0;
  }
  return true;
}

void unguard() {
  for (int i = 0; i < guarded_count; ++i)
    if (installed[i]) sigaction(guarded_signals[i], &earlier[i], nullptr);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  guarding.store(false);
}

}  // namespace

PictureWrite write_guarded(std::FILE *out, std::string_view bytes, std::string_view terminator) {
  const int fd = fileno(out);
  if (fd < 0) {
    const bool ok =
        std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    return ok ? PictureWrite::written : PictureWrite::failed;
  }
  if (std::fflush(out) != 0) return PictureWrite::failed;
  const bool guarded = guard(fd, terminator);
  PictureWrite result = PictureWrite::written;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (guarded && ended) {
      result = PictureWrite::cut;
      break;
    }
    const ssize_t k = write(fd, bytes.data() + at, bytes.size() - at);
    if (k > 0) {
      at += static_cast<std::size_t>(k);
    } else if (k < 0 && errno != EINTR) {
      result = PictureWrite::failed;
      break;
    }
  }
  if (guarded) unguard();
  // The stream's idea of its position follows the descriptor's.
  if (lseek(fd, 0, SEEK_CUR) >= 0) std::fseek(out, 0, SEEK_CUR);
  return result;
}

}  // namespace vx
