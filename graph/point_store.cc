/*
 * Fills, joins, frees and reads back a store of points split into parallel lists of blocks, with
 * runs saying which attributes apply from which index. append_slow takes points that open a run or
 * a block or carry bars, and push makes the blocks for it. adopt shifts the indices of another
 * store's blocks and takes them over; Cursor::next puts the lists together again into points.
 * Blocks are owned through raw pointers, so each must sit in just one list.
 */
#include "point_store.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include <sys/mman.h>

#include "progname.h"

namespace {

bool has_bars(const Point &p) { return p.have_x_errorbar || p.have_y_errorbar; }

[[noreturn]] void too_many_points() {
  std::fprintf(stderr, "%s: out of memory: too many points\n", progname);
  std::exit(EXIT_FAILURE);
}

// The memory of a block: 2 MiB aligned, and offered to the kernel for huge
// pages (a page fault then brings in 2 MiB, not 4 KiB: collecting 10^7
// points otherwise takes some 40 000 faults).
void *block_memory(std::size_t bytes) {
  // A full block of x and y is 2^17 times 16 bytes, exactly 2 MiB, and takes the aligned path; a
  // full block of values, 1 MiB, comes from malloc.
  constexpr std::size_t huge = std::size_t(2) << 20;
  if (bytes < huge) {
    void *p = std::malloc(bytes);
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  bytes = (bytes + huge - 1) / huge * huge;
  void *p = std::aligned_alloc(huge, bytes);
  if (p == nullptr) throw std::bad_alloc();
  madvise(p, bytes, MADV_HUGEPAGE);  // a hint: without it, small pages
  return p;
}

}  // namespace

PointStore::PointStore(PointStore &&other) noexcept
    : xy_(std::move(other.xy_)),
      bars_(std::move(other.bars_)),
      values_(std::move(other.values_)),
      runs_(std::move(other.runs_)),
      count_(other.count_),
      bar_count_(other.bar_count_),
      expected_(other.expected_),
      keep_values_(other.keep_values_),
      extent_(other.extent_) {
  // Emptied by hand, so that the other's destructor finds no block to free and its counts agree
  // with its lists.
  other.xy_.clear();
  other.bars_.clear();
  other.values_.clear();
  other.runs_.clear();
  other.count_ = other.bar_count_ = other.expected_ = 0;
  other.extent_ = PointStore::Extent{};
}

PointStore &PointStore::operator=(PointStore &&other) noexcept {
  if (this != &other) {
    // Frees the blocks held here; the swaps then leave the other store empty, but with this one's
    // old expected_ and keep_values_.
    clear();
    std::swap(xy_, other.xy_);
    std::swap(bars_, other.bars_);
    std::swap(values_, other.values_);
    std::swap(runs_, other.runs_);
    std::swap(count_, other.count_);
    std::swap(bar_count_, other.bar_count_);
    std::swap(expected_, other.expected_);
    std::swap(keep_values_, other.keep_values_);
    std::swap(extent_, other.extent_);
  }
  return *this;
}

PointStore::~PointStore() { clear(); }

template <typename T>
void PointStore::push(Blocks<T> &blocks, int count, const T &value, int *expected) {
  if (blocks.empty() || blocks.back().size == blocks.back().capacity) {
    int capacity = block_size;
    // With 200 000 points expected, the first block holds 131 072 and the second the remaining 68
    // 928; after that, blocks have full size.
    if (*expected > 0) capacity = std::min(block_size, *expected), *expected -= capacity;
    T *data = static_cast<T *>(block_memory(std::size_t(capacity) * sizeof(T)));
    blocks.push_back({data, count, 0, capacity});
  }
  Block<T> &b = blocks.back();
  b.data[b.size++] = value;
}

template <typename T>
void PointStore::release(Blocks<T> &blocks) {
  for (Block<T> &b : blocks) std::free(b.data);
  blocks.clear();
}

template <typename T>
void PointStore::shrink_last(Blocks<T> &blocks) {
  if (blocks.empty()) return;
  Block<T> &b = blocks.back();
  if (b.size == b.capacity) return;
  if (b.size == 0) {
    std::free(b.data);
    blocks.pop_back();
    return;
  }
  // Shrinking in place keeps the data where it is; the memory after it
  // goes back to the system.
  if (void *p = std::realloc(b.data, std::size_t(b.size) * sizeof(T))) b.data = static_cast<T *>(p);
  // Set even if realloc failed, so that the block counts as full and the next point opens a new
  // one.
  b.capacity = b.size;
}

template <typename T>
void PointStore::move_blocks(Blocks<T> &to, Blocks<T> &from, int offset) {
  for (Block<T> &b : from) {
    b.first += offset;
    to.push_back(b);
  }
  // Drops the entries without freeing their data, which now belongs to the other list.
  from.clear();
}

void PointStore::append_slow(const Point &p) {
  if (count_ == INT_MAX) too_many_points();
  // Recorded before the counts go up, so that both are the indices this point and its bars are
  // about to get.
  if (runs_.empty() || !same_run(runs_.back().attrs, p)) runs_.push_back({count_, bar_count_, p});
  push(xy_, count_, XY{p.x, p.y}, &expected_);
  extent_.add(p.x, p.y);
  if (keep_values_) {
    // A block of values for each block of x and y, of its measure.
    if (values_.size() < xy_.size()) {
      const Block<XY> &b = xy_.back();
      double *data = static_cast<double *>(block_memory(std::size_t(b.capacity) * sizeof(double)));
      values_.push_back({data, b.first, 0, b.capacity});
    }
    Block<double> &v = values_.back();
    v.data[v.size++] = p.value;
  }
  count_++;
  if (has_bars(p)) {
    // Zero gives bars full blocks and leaves expected_ to the points alone.
    int bars_expected = 0;
    push(bars_, bar_count_, Bars{p.xmin, p.xmax, p.ymin, p.ymax}, &bars_expected);
    bar_count_++;
  }
}

void PointStore::shrink_to_fit() {
  shrink_last(xy_);
  shrink_last(bars_);
  shrink_last(values_);
}

void PointStore::adopt(PointStore &&tail) {
  if (tail.count_ == 0) return;
  // Compared by subtraction, as the sum of the counts could overflow int.
  if (tail.count_ > INT_MAX - count_) too_many_points();
  if (tail.keep_values_ != keep_values_) {
    // Both keep values or neither; the join of a file's chunks sees to it.
    std::fprintf(stderr, "%s: internal error: joined point stores differ in kept values\n",
                 progname);
    std::abort();
  }
  // A partly filled last block here would be filled no further: what
  // follows goes to the tail's blocks.
  shrink_to_fit();
  // A run reaches to the start of the next, so a tail run that continues the last one here needs
  // no entry. With 100 points here and tail runs at 0 and 30, only the second is added, at 130.
  std::size_t r = 0;
  if (!runs_.empty() && same_run(runs_.back().attrs, tail.runs_[0].attrs)) r = 1;
  for (; r < tail.runs_.size(); r++) {
    Run run = tail.runs_[r];
    run.first += count_;
    run.first_bar += bar_count_;
    runs_.push_back(run);
  }
  move_blocks(xy_, tail.xy_, count_);
  move_blocks(bars_, tail.bars_, bar_count_);
  if (keep_values_) move_blocks(values_, tail.values_, count_);
  // Raised only now, since the shifts above need the old counts.
  count_ += tail.count_;
  bar_count_ += tail.bar_count_;
  extent_.add(tail.extent_);
  tail.clear();
}

void PointStore::clear() {
  release(xy_);
  release(bars_);
  release(values_);
  runs_.clear();
  count_ = bar_count_ = 0;
  extent_ = Extent{};
}

// Call it at most size() times, as the end is not checked. The reference is to the cursor's own
// point, which the next call overwrites.
const Point &PointStore::Cursor::next() {
  const std::vector<Run> &runs = store_.runs_;
  if (run_ + 1 < runs.size() && runs[run_ + 1].first == index_) run_++;
  const Run &run = runs[run_];
  if (index_ == run.first) {
    point_ = run.attrs;  // the attributes, and the pen of the run's first point
    bar_index_ = run.first_bar;
  } else
    point_.pendown = true;
  const XY &xy = at(store_.xy_, xy_block_, index_);
  point_.x = xy.x;
  point_.y = xy.y;
  // Must follow the lookup of x and y, which moves xy_block_ on to the block holding this index.
  if (store_.keep_values_)
    point_.value = store_.values_[xy_block_].data[index_ - store_.xy_[xy_block_].first];
  if (has_bars(point_)) {
    const Bars &b = at(store_.bars_, bar_block_, bar_index_);
    point_.xmin = b.xmin, point_.xmax = b.xmax, point_.ymin = b.ymin, point_.ymax = b.ymax;
    bar_index_++;
  }
  index_++;
  return point_;
}
