// parallel_reader.cc: the chunks of a file, a pool of threads reading
// them, and their join in order.
#include "parallel_reader.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "chunk_reader.h"
#include "printable.h"
#include "progname.h"

namespace {

long long env_number(const char *name) {
  const char *s = std::getenv(name);
  if (s == nullptr || *s == '\0') return 0;
  char *end;
  long long v = std::strtoll(s, &end, 10);
  return *end == '\0' && v > 0 ? v : 0;
}

int thread_count() {
  if (long long n = env_number("VEXKIT_READ_THREADS")) return static_cast<int>(std::min(n, 256LL));
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return 1;
}

bool text_format(int format) { return format == FORMAT_TEXT || format == FORMAT_ERRORBAR; }

bool binary_format(int format) {
  return format == FORMAT_FLOAT || format == FORMAT_DOUBLE || format == FORMAT_INT;
}

// A buffer of bytes read from the file, left uninitialised before. Each
// thread keeps its own from chunk to chunk: memory that is new to the
// process costs a page fault a page, and giving it back stops every
// thread to forget its mapping.
struct Bytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0, capacity = 0;
};

// Reads [offset, offset + size) of the file; fewer bytes at its end.
// False on a read error, with errno set.
bool read_range(int fd, long long offset, std::size_t size, Bytes *bytes) {
  if (bytes->capacity < size || bytes->capacity == 0) {
    // Room for the chunks after, which end at the next line end.
    bytes->capacity = size + size / 16 + 4096;
    bytes->data.reset(new char[bytes->capacity]);
  }
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::pread(fd, bytes->data.get() + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  bytes->size = got;
  return true;
}

// A chunk to read, and what reading it gave.
struct Slot {
  ChunkJob job;       // data unset: each reading reads its own bytes
  long long end = 0;  // job.offset + job.size
  ChunkResult result;
  int error = 0;  // errno of a read error
  bool done = false;
};

// Reads a chunk's bytes, into `bytes`, and the chunk.
void read_slot(int fd, const ChunkSettings &settings, Slot *slot, Bytes &bytes) {
  ChunkJob job = slot->job;
  job.size = std::size_t(slot->end - job.offset);
  if (!read_range(fd, job.offset, job.size, &bytes)) {
    slot->error = errno;
    return;
  }
  if (bytes.size < job.size) job.last = true;  // the file is shorter now
  job.data = bytes.data.get();
  job.size = bytes.size;
  read_chunk(settings, job, &slot->result);
}

// The pool: threads that read the chunks in order, at most `window`
// ahead of the join, so that memory stays bounded by what is in hand.
class ChunkPool {
 public:
  ChunkPool(int fd, const ChunkSettings &settings, std::vector<Slot> &slots, int threads)
      : fd_(fd), settings_(settings), slots_(slots) {
    window_ = std::size_t(threads) + 2;
    for (int t = 0; t < threads; t++) threads_.emplace_back([this] { work(); });
  }
  ChunkPool(const ChunkPool &) = delete;
  ChunkPool &operator=(const ChunkPool &) = delete;
  ~ChunkPool() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stopping_ = true;
    }
    more_.notify_all();
    for (std::thread &t : threads_) t.join();
  }

  // Waits for slot i, and lets the threads go on past it.
  Slot &take(std::size_t i) {
    std::unique_lock<std::mutex> lock(m_);
    done_.wait(lock, [&] { return slots_[i].done; });
    joined_ = i + 1;
    more_.notify_all();
    return slots_[i];
  }

 private:
  void work() {
    Bytes bytes;
    for (;;) {
      std::size_t i;
      {
        std::unique_lock<std::mutex> lock(m_);
        more_.wait(lock, [&] {
          return stopping_ || (next_ < slots_.size() && next_ < joined_ + window_);
        });
        if (stopping_) return;
        i = next_++;
      }
      read_slot(fd_, settings_, &slots_[i], bytes);
      {
        std::lock_guard<std::mutex> lock(m_);
        slots_[i].done = true;
      }
      done_.notify_all();
    }
  }

  int fd_;
  const ChunkSettings &settings_;
  std::vector<Slot> &slots_;
  std::size_t window_;
  std::mutex m_;
  std::condition_variable more_, done_;
  std::size_t next_ = 0, joined_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// The first line end at or after `from`, plus one; the file's size when
// there is none.
long long after_line_end(int fd, long long from, long long size) {
  Bytes window;
  constexpr std::size_t step = 1 << 16;
  while (from < size) {
    if (!read_range(fd, from, step, &window) || window.size == 0) return size;
    if (const void *at = std::memchr(window.data.get(), '\n', window.size))
      return from + (static_cast<const char *>(at) - window.data.get()) + 1;
    from += static_cast<long long>(window.size);
  }
  return size;
}

// The chunks of [start, size).
std::vector<Slot> plan_chunks(int fd, int format, long long start, long long size,
                              long long chunk) {
  std::vector<Slot> slots;
  long long begin = start;
  while (begin < size) {
    long long end = std::min(size, begin + chunk);
    if (end < size) {
      if (text_format(format))
        end = after_line_end(fd, end - 1, size);
      else {
        const long long record = format == FORMAT_DOUBLE ? 16 : 8;
        end = begin + std::max(record, (end - begin) / record * record);
      }
    }
    Slot slot;
    slot.job.offset = begin;
    slot.job.line_ends = begin == start ? 0 : 1;
    slot.job.last = end >= size;
    slot.end = std::min(end, size);
    slots.push_back(std::move(slot));
    begin = slots.back().end;
  }
  return slots;
}

// What the join carries from chunk to chunk.
struct Carried {
  bool need_break;
  bool dataset_open = false;
  int linemode, symbol;
  long long resume;
  int dataset_in_file;  // the datasets ended before, within the file
};

void say(const std::string &text) { std::fputs(text.c_str(), stderr); }

// Joins one chunk's result behind what came before it.
void join(ChunkResult &r, Carried *c, const Reader *reader, PointStore *points,
          std::vector<Dataset> *datasets) {
  for (const ChunkMessage &m : r.messages)
    if (m.kind == 0 || message_wanted(dropped_point_kind(PointVerdict(m.kind)))) say(m.text);
  for (int k = 1; k < 3; k++) dropped_point_kind(PointVerdict(k))->count += r.unsaid[k];

  const bool auto_bump = reader->settings.auto_bump;
  std::vector<int> linemodes(r.states.size()), symbols(r.states.size());
  for (std::size_t s = 0; s < r.states.size(); s++) {
    linemodes[s] = c->linemode, symbols[s] = c->symbol;
    resolve_state(r.states[s], auto_bump, &linemodes[s], &symbols[s]);
  }
  // A dataset is listed as the stream reader lists it: numbered by the
  // dataset ends before it, with the attributes of its first point.
  auto dataset_of = [&](int first_point, int state) {
    Point first;
    stamp_point(reader->attrs, false, &first);
    first.linemode = linemodes[std::size_t(state)];
    first.symbol = symbols[std::size_t(state)];
    return reader_dataset_numbered(reader, first_point, first, c->dataset_in_file + state);
  };
  const int base = points->size();
  if (r.points.size() > 0 && r.first_dataset_carried && !c->dataset_open)
    datasets->push_back(dataset_of(base, 0));
  for (const ChunkDataset &d : r.datasets)
    datasets->push_back(dataset_of(base + d.first_point, d.state));

  bool first = true;
  r.points.fix_runs([&](Point &attrs) {
    const int state = attrs.linemode;
    attrs.linemode = linemodes[std::size_t(state)];
    attrs.symbol = symbols[std::size_t(state)];
    if (first && r.first_pen_carried) attrs.pendown = !c->need_break;
    first = false;
  });
  const bool any_point = r.points.size() > 0;
  points->adopt(std::move(r.points));

  if (any_point || r.any_gap) c->need_break = r.pen_up_at_end;
  if (any_point || r.any_dataset_end) c->dataset_open = r.dataset_open_at_end;
  c->linemode = linemodes.back();
  c->symbol = symbols.back();
  c->dataset_in_file += static_cast<int>(r.states.size()) - 1;
  c->resume = r.resume;
}

}  // namespace

bool parallel_read_wanted(const Reader *reader) {
  const int format = reader->settings.format;
  if (reader->streaming || reader->table || reader->input == stdin ||
      reader->settings.auto_abscissa || !(text_format(format) || binary_format(format)))
    return false;
  const stream_reader *r = reader->stream;
  if (r == nullptr || r->finished || r->read_error || r->before_read != nullptr ||
      r->await_input != nullptr)
    return false;
  if (thread_count() < 2) return false;
  struct stat st;
  const int fd = fileno(reader->input);
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // A smaller file is read sooner on one thread than the threads start
  // and join (the picture takes most of the time).
  return env_number("VEXKIT_READ_CHUNK") > 0 || st.st_size >= (4 << 20);
}

void read_file_in_parallel(Reader *reader, PointStore *points, std::vector<Dataset> *datasets) {
  stream_reader *stream = reader->stream;
  const int fd = fileno(reader->input);
  struct stat st;
  fstat(fd, &st);
  // What the stream reader has taken from the file but not read yet (a
  // text file's first line, looked at for a table's header) is read again.
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  const long long start =
      static_cast<long long>(at) - static_cast<long long>(stream->end - stream->pos);
  const long long size = st.st_size;
  stream->pos = stream->end;
  stream->finished = true;
  if (at < 0 || start < 0 || start >= size) return;

  const int threads = thread_count();
  long long chunk = env_number("VEXKIT_READ_CHUNK");
  if (chunk == 0) chunk = std::clamp((size - start) / (threads * 4LL), 1LL << 18, 1LL << 21);
  const int format = reader->settings.format;
  std::vector<Slot> slots = plan_chunks(fd, format, start, size, chunk);

  ChunkSettings settings;
  settings.format = format;
  settings.rules = PointRules{reader->log_axis, reader->transpose_axes, reader->read_value};
  settings.read_value = reader->read_value;
  settings.keep_values = points->has_values();
  settings.attrs = reader->attrs;
  settings.input_name = reader->input_name;

  Carried carried{.need_break = reader->need_break,
                  .linemode = reader->attrs.linemode,
                  .symbol = reader->attrs.symbol,
                  .resume = start,
                  .dataset_in_file = reader->dataset_in_file};
  ChunkPool pool(fd, settings, slots,
                 static_cast<int>(std::min<std::size_t>(std::size_t(threads), slots.size())));
  for (std::size_t i = 0; i < slots.size(); i++) {
    Slot &slot = pool.take(i);
    if (slot.job.offset != carried.resume) {
      // The chunk before ended inside a record: this one is read again
      // from that record's start.
      Slot again;
      again.job = slot.job;
      again.job.offset = carried.resume;
      again.job.line_ends = 0;
      again.end = slot.end;
      Bytes bytes;
      read_slot(fd, settings, &again, bytes);
      slot.result = std::move(again.result);
      slot.error = again.error;
    }
    if (slot.error != 0) {
      std::fprintf(stderr, "%s: %s: %s\n", progname, printable(reader->input_name).c_str(),
                   std::strerror(slot.error));
      break;
    }
    const bool stopped = slot.result.stopped;
    join(slot.result, &carried, reader, points, datasets);
    slot.result = ChunkResult{};
    if (stopped) break;
  }
  reader->need_break = carried.need_break;
  reader->attrs.linemode = carried.linemode;
  reader->attrs.symbol = carried.symbol;
  reader->dataset_in_file = carried.dataset_in_file;
}
