#include "outbuf.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace vx {

namespace {

constexpr std::size_t first_chunk = 256;
constexpr std::size_t max_chunk = 64 * 1024;

// An unlinked temporary file in TMPDIR (or /tmp); -1 when none can be
// made, and the bytes then stay in memory.
int open_spool() {
  const char *dir = std::getenv("TMPDIR");
  if (dir == nullptr || *dir == '\0') dir = "/tmp";
  std::string name = std::string(dir) + "/vexpageXXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

bool write_bytes(std::FILE *to, const char *p, std::size_t n) {
  return n == 0 || std::fwrite(p, 1, n, to) == n;
}

// Writes n bytes at `at` of the file; false when they do not all go in
// (no space left on the device, a quota, an I/O error).
bool write_at(int fd, const char *p, std::size_t n, off_t at) {
  while (n > 0) {
    const ssize_t k = pwrite(fd, p, n, at);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
    at += k;
  }
  return true;
}

// Copies the first n bytes of the spool file to `to`. The kernel moves
// them from file to file where it can (no copy through this process);
// otherwise, or for a stream without a descriptor, they are read and
// written in large pieces.
bool copy_spool(int from, std::size_t n, std::FILE *to) {
  const int fd = fileno(to);
  off_t at = 0;
  if (fd >= 0 && std::fflush(to) == 0) {
    while (static_cast<std::size_t>(at) < n) {
      ssize_t k = sendfile(fd, from, &at, n - static_cast<std::size_t>(at));
      if (k <= 0) break;
    }
    // The stream's idea of its position follows the descriptor's (nothing
    // is buffered in it after the flush); a pipe has no position.
    if (at > 0 && lseek(fd, 0, SEEK_CUR) >= 0) std::fseek(to, 0, SEEK_CUR);
  }
  std::vector<char> buf(1u << 20);
  while (static_cast<std::size_t>(at) < n) {
    const std::size_t want = std::min(n - static_cast<std::size_t>(at), buf.size());
    const ssize_t k = pread(from, buf.data(), want, at);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0 || !write_bytes(to, buf.data(), static_cast<std::size_t>(k))) return false;
    at += k;
  }
  return true;
}

}  // namespace

ByteChunks &ByteChunks::operator=(ByteChunks &&other) noexcept {
  if (this != &other) {
    if (spool_ >= 0) close(spool_);
    take(other);
  }
  return *this;
}

ByteChunks::~ByteChunks() {
  if (spool_ >= 0) close(spool_);
}

void ByteChunks::take(ByteChunks &o) noexcept {
  chunks_ = std::move(o.chunks_);
  base_ = o.base_, cur_ = o.cur_, lim_ = o.lim_;
  held_ = o.held_, done_ = o.done_;
  out_ = o.out_, null_stream_ = o.null_stream_;
  spool_ = o.spool_, spool_limit_ = o.spool_limit_;
  failed_ = o.failed_;
  o.chunks_.clear();
  o.base_ = o.cur_ = o.lim_ = nullptr;
  o.held_ = o.done_ = 0;
  o.spool_ = -1;
}

void ByteChunks::seal() {
  if (base_ == nullptr) return;
  chunks_.back().used = static_cast<std::size_t>(cur_ - base_);
  held_ += chunks_.back().used;
  base_ = cur_ = lim_ = nullptr;
}

// Writes the held chunks to `to` in order (dropping them when `to` is
// null) and frees them.
void ByteChunks::drain(std::FILE *to, bool *ok) {
  seal();
  for (const Chunk &c : chunks_)
    if (*ok && to != nullptr && !write_bytes(to, c.data.get(), c.used)) *ok = false;
  done_ += held_;
  held_ = 0;
  chunks_.clear();
}

bool ByteChunks::spill() {
  if (spool_ < 0 && (spool_ = open_spool()) < 0) {
    spool_limit_ = 0;  // no temporary file: the page stays in memory
    return false;
  }
  seal();
  off_t at = static_cast<off_t>(done_);
  for (const Chunk &c : chunks_) {
    if (!write_at(spool_, c.data.get(), c.used, at)) {
      // The file cannot grow (TMPDIR is full): what it holds stays there,
      // and the rest of the page stays in memory. Only its first done_
      // bytes are ever read, so a part written beyond them does no harm.
      (void)!ftruncate(spool_, static_cast<off_t>(done_));
      spool_limit_ = 0;
      return false;
    }
    at += static_cast<off_t>(c.used);
  }
  done_ += held_;
  held_ = 0;
  chunks_.clear();
  return true;
}

void ByteChunks::next_chunk() {
  std::size_t cap =
      base_ ? std::min<std::size_t>(2 * static_cast<std::size_t>(lim_ - base_), max_chunk)
            : first_chunk;
  seal();
  if (streaming()) {
    bool ok = !failed_ && out_ != nullptr;
    drain(out_, &ok);
    failed_ = !ok;
  } else if (spool_limit_ != 0 && held_ >= spool_limit_) {
    spill();
  }
  Chunk c;
  c.data.reset(new char[cap]);
  c.cap = cap;
  base_ = cur_ = c.data.get();
  lim_ = base_ + cap;
  chunks_.push_back(std::move(c));
}

void ByteChunks::make_room(std::size_t n) {
  // The tail of the current chunk stays unused; every new chunk holds n.
  next_chunk();
  if (static_cast<std::size_t>(lim_ - cur_) < n) next_chunk();
}

void ByteChunks::append_slow(const char *p, std::size_t n) {
  while (n > 0) {
    if (cur_ == lim_) next_chunk();
    std::size_t k = std::min(n, static_cast<std::size_t>(lim_ - cur_));
    std::memcpy(cur_, p, k);
    cur_ += k;
    p += k;
    n -= k;
  }
}

bool ByteChunks::truncate(std::size_t n) {
  if (n >= size()) return true;
  if (streaming() && n < done_) return false;
  seal();
  if (n >= done_) {
    std::size_t at = done_, i = 0;
    for (; i < chunks_.size(); i++) {
      if (at + chunks_[i].used >= n) break;
      at += chunks_[i].used;
    }
    chunks_.resize(i + 1);
    Chunk &c = chunks_.back();
    c.used = n - at;
    held_ = at - done_;
    base_ = c.data.get();
    cur_ = base_ + c.used;
    lim_ = base_ + c.cap;
    return true;
  }
  chunks_.clear();
  held_ = 0;
  done_ = n;
  if (spool_ >= 0 && ftruncate(spool_, static_cast<off_t>(n)) != 0) failed_ = true;
  return true;
}

void ByteChunks::stream_to(std::FILE *out) {
  const int had_spool = spool_;
  spool_ = -1;
  out_ = out;
  null_stream_ = out == nullptr;
  bool ok = !failed_ && out != nullptr;
  if (had_spool >= 0) {
    // What went to the temporary file goes out first.
    seal();
    if (ok && !copy_spool(had_spool, done_, out)) ok = false;
    close(had_spool);
  }
  drain(out, &ok);
  failed_ = !ok;
}

void ByteChunks::send() {
  if (!streaming()) return;
  bool ok = !failed_ && out_ != nullptr;
  drain(out_, &ok);
  failed_ = !ok;
}

bool ByteChunks::write_to(std::FILE *out) {
  bool ok = out != nullptr && !failed_;
  seal();
  if (ok && spool_ >= 0 && done_ > 0) ok = copy_spool(spool_, done_, out);
  bool chunks_ok = ok;
  std::FILE *to = ok ? out : nullptr;
  drain(to, &chunks_ok);
  done_ = 0;
  if (spool_ >= 0 && ftruncate(spool_, 0) != 0) ok = false;
  return ok && chunks_ok;
}

std::string ByteChunks::str() const {
  std::string s;
  s.reserve(size());
  for (std::size_t i = 0; i < chunks_.size(); i++) {
    const Chunk &c = chunks_[i];
    bool current = i + 1 == chunks_.size() && base_ != nullptr;
    s.append(c.data.get(), current ? static_cast<std::size_t>(cur_ - base_) : c.used);
  }
  return s;
}

}  // namespace vx
