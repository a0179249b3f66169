#include "point_store.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

#include "progname.h"

namespace {

bool has_bars(const Point &p) { return p.have_x_errorbar || p.have_y_errorbar; }

// Whether b can continue the run whose attributes are a.
bool same_run(const Point &a, const Point &b) {
  return b.pendown && a.symbol == b.symbol && a.symbol_size == b.symbol_size &&
         a.symbol_font_name == b.symbol_font_name && a.linemode == b.linemode &&
         a.line_width == b.line_width && a.fill_fraction == b.fill_fraction &&
         a.use_color == b.use_color && a.have_x_errorbar == b.have_x_errorbar &&
         a.have_y_errorbar == b.have_y_errorbar;
}

}  // namespace

template <typename T>
T *PointStore::BlockMemory<T>::allocate(std::size_t n) {
  constexpr std::size_t huge = std::size_t(2) << 20;
  const std::size_t bytes = (n * sizeof(T) + huge - 1) / huge * huge;
  void *p = std::aligned_alloc(huge, bytes);
  if (p == nullptr) throw std::bad_alloc();
  madvise(p, bytes, MADV_HUGEPAGE);  // a hint: without it, small pages
  return static_cast<T *>(p);
}

template <typename T>
void PointStore::push(Blocks<T> &blocks, const T &value) {
  if (blocks.empty() || blocks.back().size() == block_size) {
    blocks.emplace_back();
    blocks.back().reserve(block_size);
  }
  blocks.back().push_back(value);
}

void PointStore::append(const Point &p) {
  if (count_ == INT_MAX) {
    std::fprintf(stderr, "%s: out of memory: too many points\n", progname);
    std::exit(EXIT_FAILURE);
  }
  if (runs_.empty() || !same_run(runs_.back().attrs, p)) runs_.push_back({count_, bar_count_, p});
  push(xy_, XY{p.x, p.y});
  if (keep_values_) push(values_, p.value);
  count_++;
  if (has_bars(p)) {
    push(bars_, Bars{p.xmin, p.xmax, p.ymin, p.ymax});
    bar_count_++;
  }
}

void PointStore::clear() {
  xy_.clear();
  bars_.clear();
  values_.clear();
  runs_.clear();
  count_ = bar_count_ = 0;
}

const Point &PointStore::Cursor::next() {
  const std::vector<Run> &runs = store_.runs_;
  if (run_ + 1 < runs.size() && runs[run_ + 1].first == index_) run_++;
  const Run &run = runs[run_];
  if (index_ == run.first) {
    point_ = run.attrs;  // the attributes, and the pen of the run's first point
    bar_index_ = run.first_bar;
  } else
    point_.pendown = true;
  const XY &xy =
      store_.xy_[static_cast<std::size_t>(index_) >> block_bits][index_ & (block_size - 1)];
  point_.x = xy.x;
  point_.y = xy.y;
  if (store_.keep_values_)
    point_.value =
        store_.values_[static_cast<std::size_t>(index_) >> block_bits][index_ & (block_size - 1)];
  if (has_bars(point_)) {
    const Bars &b = store_.bars_[static_cast<std::size_t>(bar_index_) >> block_bits]
                                [bar_index_ & (block_size - 1)];
    point_.xmin = b.xmin, point_.xmax = b.xmax, point_.ymin = b.ymin, point_.ymax = b.ymax;
    bar_index_++;
  }
  index_++;
  return point_;
}
