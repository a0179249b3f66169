/*
 * Turns an RGB picture into a palette and one byte index per pixel. A single pass counts the
 * distinct colours and notes each pixel's histogram slot. When the colours fit the limit the
 * palette is exact, in order of first occurrence. Otherwise the key colours that occur are kept,
 * and a median cut of the rest supplies the remaining places. Each distinct colour is matched to
 * the palette once, and the pixels then look up their index through their slot.
 */
#include "palette.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

Rgb8 unpack(std::uint32_t c) {
  return Rgb8{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
              static_cast<std::uint8_t>(c)};
}

// The distinct colours of a picture with their pixel counts, in the order
// they first occur. Open addressing on the packed colour: pictures of plots
// have a few thousand colours, and a long run of one colour costs one probe.
class Histogram {
 public:
  struct Entry {
    std::uint32_t color;
    std::uint32_t count;
  };

  std::vector<Entry> entries;

  // The entry of a colour, added with count 0 when new.
  std::uint32_t slot_of(std::uint32_t color) {
    // Growing before the probe keeps the table at most half full, so the search below is sure to
    // meet an empty slot and stop. With 1024 slots it grows once 512 entries are held. It also
    // creates the table on the first call.
    if ((entries.size() + 1) * 2 > table_.size()) grow();
    std::size_t i = hash(color) & mask_;
    while (table_[i] != 0) {
      const std::uint32_t e = table_[i] - 1;
      if (entries[e].color == color) return e;
      i = (i + 1) & mask_;
    }
    entries.push_back({color, 0});
    table_[i] = static_cast<std::uint32_t>(entries.size());
    return static_cast<std::uint32_t>(entries.size() - 1);
  }

  bool contains(std::uint32_t color) const {
    // Before the first slot_of there are no slots to probe, and even index 0 would be out of
    // range.
    if (table_.empty()) return false;
    std::size_t i = hash(color) & mask_;
    while (table_[i] != 0) {
      if (entries[table_[i] - 1].color == color) return true;
      i = (i + 1) & mask_;
    }
    return false;
  }

 private:
  // The product wraps at 32 bits. Its low byte depends on blue alone, so the shift drops it.
  static std::size_t hash(std::uint32_t c) { return (c * 2654435761u) >> 8; }

  void grow() {
    // Sizes start at 1024 and double, staying powers of two, which lets size minus one serve as
    // the bit mask. Entries keep their positions, so slots already handed out stay valid.
    std::vector<std::uint32_t> bigger(std::max<std::size_t>(1024, table_.size() * 2), 0);
    mask_ = bigger.size() - 1;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      std::size_t i = hash(entries[e].color) & mask_;
      while (bigger[i] != 0) i = (i + 1) & mask_;
      bigger[i] = static_cast<std::uint32_t>(e + 1);
    }
    table_.swap(bigger);
  }

  std::vector<std::uint32_t> table_;  // entry index + 1, 0 when empty
  std::size_t mask_ = 0;
};

struct Weighted {
  std::uint8_t c[3];
  std::uint32_t count;
};

// A box of the median cut: a range of `colours` and its split priority,
// the squared error along its widest axis.
struct Box {
  std::size_t begin, end;
  int axis = 0;
  double error = 0;
};

// The error is the weighted sum of squares about the mean. Values 10 and 20 with counts 1 and 3
// give n = 4, sum = 70 and sum2 = 1300, so 1300 - 4900 / 4 = 75.
void measure(Box &box, const std::vector<Weighted> &colours) {
  double best = -1;
  for (int a = 0; a < 3; ++a) {
    double n = 0, sum = 0, sum2 = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      const double w = colours[i].count, v = colours[i].c[a];
      n += w;
      sum += w * v;
      sum2 += w * v * v;
    }
    const double error = n > 0 ? sum2 - sum * sum / n : 0;
    if (error > best) {
      best = error;
      box.axis = a;
    }
  }
  // A single colour cannot be split, and -1 ranks it below every box that can.
  box.error = box.end - box.begin > 1 ? best : -1;
}

// Splits the colours into at most `count` boxes and returns their means.
std::vector<Rgb8> median_cut(std::vector<Weighted> &colours, int count) {
  std::vector<Box> boxes;
  if (colours.empty() || count <= 0) return {};
  boxes.push_back({0, colours.size()});
  measure(boxes.back(), colours);
  while (static_cast<int>(boxes.size()) < count) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box &a, const Box &b) { return a.error < b.error; });
    // Nothing is left to separate, so fewer than `count` means may come back.
    if (widest->error <= 0) break;
    Box box = *widest;
    const int a = box.axis;
    // Sorting stays within this box's range, so the ranges of the other boxes still hold the same
    // colours.
    std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
              colours.begin() + static_cast<std::ptrdiff_t>(box.end),
              [a](const Weighted &x, const Weighted &y) { return x.c[a] < y.c[a]; });
    double total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
    // Cut at the weighted median, leaving at least one colour on each side.
    double acc = 0;
    std::size_t cut = box.begin + 1;
    // Stopping one short of the end keeps the upper box non-empty. Counts 1, 1, 6 total 8 and
    // never reach half within the loop, so the cut falls before the 6.
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
      acc += colours[i].count;
      cut = i + 1;
      if (acc * 2 >= total) break;
    }
    Box low{box.begin, cut}, high{cut, box.end};
    measure(low, colours);
    measure(high, colours);
    *widest = low;
    // This comes after the write through `widest`, since push_back may reallocate and invalidate
    // that iterator.
    boxes.push_back(high);
  }
  std::vector<Rgb8> means;
  for (const Box &box : boxes) {
    double n = 0, s[3] = {0, 0, 0};
    for (std::size_t i = box.begin; i < box.end; ++i) {
      n += colours[i].count;
      for (int a = 0; a < 3; ++a) s[a] += static_cast<double>(colours[i].count) * colours[i].c[a];
    }
    // Boxes are never empty and counts come from real pixels, so n is above zero.
    auto mean = [&](int a) { return static_cast<std::uint8_t>(std::lround(s[a] / n)); };
    means.push_back({mean(0), mean(1), mean(2)});
  }
  return means;
}

// Ties go to the lower index. The starting distance exceeds the largest possible one, 3 * 255 *
// 255 = 195075.
std::uint8_t nearest(const std::vector<Rgb8> &palette, std::uint32_t color) {
  const int r = static_cast<int>(color >> 16), g = static_cast<int>((color >> 8) & 0xff),
            b = static_cast<int>(color & 0xff);
  int best = 0, best_d = 1 << 30;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int dr = palette[i].r - r, dg = palette[i].g - g, db = palette[i].b - b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < best_d) {
      best_d = d;
      best = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

IndexedImage reduce_colors(const std::uint8_t *rgb, std::size_t pixels,
                           const std::vector<Rgb8> &keys, int max_colors) {
  // At most 256 entries, so that an index fits in a byte.
  max_colors = std::clamp(max_colors, 2, 256);
  IndexedImage out;
  Histogram hist;
  std::vector<std::uint32_t> slot(pixels);
  // A packed colour has a zero top byte, so this start value matches none and the first pixel is
  // looked up.
  std::uint32_t last_color = 0xffffffffu, last_slot = 0;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint32_t c = pack(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    if (c != last_color) {
      last_color = c;
      last_slot = hist.slot_of(c);
    }
    ++hist.entries[last_slot].count;
    slot[i] = last_slot;
  }

  // Each distinct colour's palette index.
  std::vector<std::uint8_t> index_of(hist.entries.size());
  if (hist.entries.size() <= static_cast<std::size_t>(max_colors)) {
    for (std::size_t e = 0; e < hist.entries.size(); ++e) {
      out.colors.push_back(unpack(hist.entries[e].color));
      index_of[e] = static_cast<std::uint8_t>(e);
    }
  } else {
    // The key colours that occur, each once.
    std::vector<std::uint32_t> kept;
    for (const Rgb8 &k : keys) {
      const std::uint32_t c = pack(k.r, k.g, k.b);
      // Keys take at most half the palette, rounded up: 8 of 16, or 3 of 5. At least one place is
      // left for the other colours.
      if (static_cast<int>(kept.size()) * 2 >= max_colors) break;
      if (hist.contains(c) && std::find(kept.begin(), kept.end(), c) == kept.end())
        kept.push_back(c);
    }
    std::vector<Weighted> rest;
    for (const Histogram::Entry &e : hist.entries)
      if (std::find(kept.begin(), kept.end(), e.color) == kept.end())
        rest.push_back(
            {{static_cast<std::uint8_t>(e.color >> 16), static_cast<std::uint8_t>(e.color >> 8),
              static_cast<std::uint8_t>(e.color)},
             e.count});
    for (std::uint32_t c : kept) out.colors.push_back(unpack(c));
    for (const Rgb8 &m : median_cut(rest, max_colors - static_cast<int>(kept.size())))
      out.colors.push_back(m);
    // Keys come first in the palette, so each maps to itself.
    for (std::size_t e = 0; e < hist.entries.size(); ++e)
      index_of[e] = nearest(out.colors, hist.entries[e].color);
  }
  out.indices.resize(pixels);
  for (std::size_t i = 0; i < pixels; ++i) out.indices[i] = index_of[slot[i]];
  return out;
}

}  // namespace vx
