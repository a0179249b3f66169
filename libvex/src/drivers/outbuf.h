// The byte buffer the text and binary drivers build their output in.
// Bytes are appended through a raw pointer into chunks that are never
// copied to grow. A buffer is in one of three modes:
//   - kept: every byte is held (small scratch texts, headers);
//   - streamed: each full chunk goes to the output stream at once, so a
//     page of any size costs one chunk of memory; used where the bytes
//     already written will never have to change;
//   - spooled: a page that must be held until it ends (a header that
//     counts or bounds what follows, an erase that withdraws it) keeps its
//     first bytes in memory and the rest in an unlinked temporary file in
//     TMPDIR. When there is no such file, or it cannot grow (TMPDIR is
//     full), the rest of the page stays in memory.
// Either way memory stays flat however long the page grows.
#ifndef VEX_DRIVERS_OUTBUF_H
#define VEX_DRIVERS_OUTBUF_H

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Bytes of a page that a driver holds in memory before the page streams
// or spools.
constexpr std::size_t page_memory = 1u << 20;

class ByteChunks {
 public:
  ByteChunks() = default;
  ByteChunks(const ByteChunks &) = delete;
  ByteChunks &operator=(const ByteChunks &) = delete;
  ByteChunks(ByteChunks &&other) noexcept { take(other); }
  ByteChunks &operator=(ByteChunks &&other) noexcept;
  ~ByteChunks();

  void ch(char c) {
    if (cur_ == lim_) next_chunk();
    *cur_++ = c;
  }
  void append(const char *p, std::size_t n) {
    if (static_cast<std::size_t>(lim_ - cur_) < n) return append_slow(p, n);
    std::memcpy(cur_, p, n);
    cur_ += n;
  }
  void put(std::string_view t) { append(t.data(), t.size()); }
  // Room for n bytes (at most the smallest chunk, 256) at the end: a
  // writer fills it through the pointer and ends with commit(end). Only
  // the committed bytes count.
  char *reserve(std::size_t n) {
    if (static_cast<std::size_t>(lim_ - cur_) < n) make_room(n);
    return cur_;
  }
  void commit(char *end) { cur_ = end; }

  // Bytes appended since the buffer was last cleared, wherever they are.
  std::size_t size() const { return done_ + held_ + static_cast<std::size_t>(cur_ - base_); }
  bool empty() const { return size() == 0; }
  // Drops every byte after the first n (n at most size()); false when
  // some of them have already left in a streamed buffer.
  bool truncate(std::size_t n);
  void clear() { truncate(0); }

  // Streams to `out` from now on: what is held is written first.
  void stream_to(std::FILE *out);
  // Keeps at most `limit` bytes in memory and the rest in a temporary file.
  void spool_after(std::size_t limit) { spool_limit_ = limit; }
  bool streaming() const { return out_ != nullptr || null_stream_; }
  // Bytes that have left for the stream (a streamed buffer).
  std::size_t sent() const { return out_ != nullptr || null_stream_ ? done_ : 0; }

  // Writes every held byte to `out` and clears; false on a write error.
  bool write_to(std::FILE *out);
  // Streamed: writes what is held now (the rest of a page, before a flush).
  void send();
  // A streamed buffer whose writes failed, or whose stream was null.
  bool failed() const { return failed_; }
  // The held bytes as one string (for small kept buffers).
  std::string str() const;

 private:
  struct Chunk {
    std::unique_ptr<char[]> data;
    std::size_t cap = 0, used = 0;
  };
  void take(ByteChunks &other) noexcept;
  void next_chunk();
  void make_room(std::size_t n);
  void append_slow(const char *p, std::size_t n);
  void seal();                          // records the current chunk's fill
  void release_held();                  // drops the full chunks (after sending or spilling)
  void drain(std::FILE *to, bool *ok);  // the full chunks and the current one, in order
  bool spill();                         // moves the held chunks into the spool file, or keeps them

  std::vector<Chunk> chunks_;  // full chunks, then the current one (last)
  char *base_ = nullptr, *cur_ = nullptr, *lim_ = nullptr;  // the current chunk
  std::size_t held_ = 0;                                    // bytes of the full chunks in memory
  std::size_t done_ = 0;         // bytes sent (streamed) or in the spool file
  std::FILE *out_ = nullptr;     // streamed to
  bool null_stream_ = false;     // streamed to nowhere: bytes are dropped
  int spool_ = -1;               // the temporary file's descriptor
  std::size_t spool_limit_ = 0;  // 0: everything stays in memory
  bool failed_ = false;
};

}  // namespace vx

#endif
