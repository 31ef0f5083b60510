#include "desktop/ConvexOutline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "desktop/RasterMath.h"

namespace desktop {

namespace {

// Beyond this many pixels from the picture's corner the octagon's sums in float would lose
// too much; the rare shape reaching there skips the octagon.
constexpr float kOctagonReach = 16384.f;

// Four corners' positions side by side, and the lanes' answers to a comparison.
using OutlineLanes = raster::FourFloats;
using OutlineMask = raster::FourInts;

OutlineLanes loadLanes(const float* from) {
  OutlineLanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

// Inside a side when across * x + down * y > limit.
struct OctagonSide {
  float across, down, limit;
};

}  // namespace

void ConvexOutline::Kept::make(size_t room) {
  if (xs.size() >= room) return;
  xs.resize(room);
  ys.resize(room);
  order.resize(room);
}

size_t ConvexOutline::cover(const std::vector<RasterVertex>& corners, const std::vector<uint16_t>& distinct, CornerStore& out) {
  const size_t count = distinct.size();
  if (count == 0) return 0;
  start(count);
  for (size_t i = 0; i < count; i += 4) {
    const RasterVertex &c0 = corners[distinct[i]], &c1 = corners[distinct[std::min(i + 1, count - 1)]],
                       &c2 = corners[distinct[std::min(i + 2, count - 1)]], &c3 = corners[distinct[std::min(i + 3, count - 1)]];
    add(Lanes{c0.x, c1.x, c2.x, c3.x}, Lanes{c0.y, c1.y, c2.y, c3.y});
  }
  return coverAdded(corners[distinct[0]].colour, out);
}

void ConvexOutline::start(size_t count) {
  const size_t padded = (count + 3) & ~size_t(3);
  if (xs_.size() < padded) xs_.resize(padded), ys_.resize(padded);
  count_ = count;
  added_ = 0;
  extent_ = Lanes{};
  for (int k = 0; k < 8; ++k) reach_[k] = Lanes{} - INFINITY, which_[k] = raster::FourInts{};
}

size_t ConvexOutline::coverAdded(SDL_Color colour, CornerStore& out) {
  polygon_.clear();
  if (count_ >= 3) {
    keepOutside();
    wrap(colour);
  }
  return polygon_.size() < 3 ? 0 : zigzag(out);
}

// Only corners outside the octagon of the corners furthest out in eight directions can be
// corners of the polygon: the rest, most of a round shape's, are passed over before the sort.
void ConvexOutline::keepOutside() {
  const size_t count = count_;
  const float *xs = xs_.data(), *ys = ys_.data();
  // Which of the corners lies furthest along each direction, the first of equals.
  uint32_t outermost[8];
  for (int k = 0; k < 8; ++k) {
    int best = 0;
    for (int lane = 1; lane < 4; ++lane)
      if (reach_[k][lane] > reach_[k][best]) best = lane;
    outermost[k] = static_cast<uint32_t>(which_[k][best]);
  }
  const float extent = std::max({extent_[0], extent_[1], extent_[2], extent_[3]});
  OctagonSide sides[8];
  int real = 0;
  for (int k = 0; k < 8 && extent < kOctagonReach; ++k) {  // the reach test is also false for no number
    const uint32_t a = outermost[k], b = outermost[(k + 1) % 8];
    if (xs[a] == xs[b] && ys[a] == ys[b]) continue;
    // The turn a -> b -> p > 0, written out for p. The products of pixel positions up to
    // kOctagonReach lose less than a sixteenth of a pixel: a corner closer than that inside
    // a side is kept, so that none is dropped that lies on it or beyond.
    const float across = ys[a] - ys[b], down = xs[b] - xs[a];
    const float margin = (std::abs(across) + std::abs(down)) * (1.f / 16.f);
    sides[real++] = {across, down, across * xs[a] + down * ys[a] + margin};
  }
  Kept& kept = outside_;
  kept.make(count + 4);
  float *keptX = kept.xs.data(), *keptY = kept.ys.data();
  if (real < 3) {  // a line or a point, or too far out: no corner is passed over
    std::copy(xs, xs + count, keptX);
    std::copy(ys, ys + count, keptY);
    kept.count = count;
    return;
  }
  for (int k = real; k < 8; ++k) sides[k] = {0.f, 0.f, -1.f};  // lets every corner by
  // Every corner is written and only those outside kept: which are is no pattern a branch
  // could guess.
  size_t taken = 0;
  for (size_t i = 0; i < count; i += 4) {
    const OutlineLanes x = loadLanes(xs + i), y = loadLanes(ys + i);
    OutlineMask inside = x == x;
    for (const OctagonSide& side : sides) inside &= side.across * x + side.down * y > side.limit;
    for (size_t lane = 0; lane < 4 && i + lane < count; ++lane) {
      keptX[taken] = x[lane];
      keptY[taken] = y[lane];
      taken += inside[lane] == 0;
    }
  }
  kept.count = taken;
}

// Andrew's monotone chain, each side on its own: the corners below the line from the first
// corner (leftmost, then topmost) to the last are all the lower side can take, those above it
// all the upper side can; those on it take no part. Each side is sorted alone, a fraction of
// the comparisons of sorting all, and each chain goes through its own side only.
void ConvexOutline::wrap(SDL_Color colour) {
  const Kept& kept = outside_;
  const size_t count = kept.count;
  if (count < 3) return;
  const float *xs = kept.xs.data(), *ys = kept.ys.data();
  bool numbers = true;
  for (size_t i = 0; i < count; ++i) numbers &= xs[i] == xs[i] && ys[i] == ys[i];
  if (!numbers) {
    wrapAll(colour);
    return;
  }
  size_t first = 0, last = 0;
  for (size_t i = 1; i < count; ++i) {
    first = xs[i] < xs[first] || (xs[i] == xs[first] && ys[i] < ys[first]) ? i : first;
    last = xs[last] < xs[i] || (xs[last] == xs[i] && ys[last] < ys[i]) ? i : last;
  }
  const double ox = xs[first], oy = ys[first], dx = xs[last] - ox, dy = ys[last] - oy;
  below_.make(count + 4);
  above_.make(count + 4);
  float *belowX = below_.xs.data(), *belowY = below_.ys.data(), *aboveX = above_.xs.data(), *aboveY = above_.ys.data();
  size_t lower = 0, upper = 0;
  for (size_t i = 0; i < count; ++i) {
    // The turn first -> last -> this corner, as the chain works it out.
    const double side = dx * (ys[i] - oy) - dy * (xs[i] - ox);
    belowX[lower] = aboveX[upper] = xs[i];
    belowY[lower] = aboveY[upper] = ys[i];
    lower += side < 0.0;
    upper += side > 0.0;
  }
  below_.count = lower;
  above_.count = upper;
  sortAcross(below_);
  sortAcross(above_);
  chain(static_cast<uint32_t>(first), below_, true, static_cast<uint32_t>(last), colour);
  chain(static_cast<uint32_t>(last), above_, false, static_cast<uint32_t>(first), colour);
}

// The corners of one side put in order in side.order, each straight in its place, counted as
// the corners that come before it, four comparisons at a time with no branch to guess wrong;
// too many go through the general sort.
void ConvexOutline::sortAcross(Kept& side) {
  constexpr size_t kMostRanked = 96;
  const size_t count = side.count;
  float *xs = side.xs.data(), *ys = side.ys.data();
  uint32_t* order = side.order.data();
  if (count > kMostRanked) {
    for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order, order + count, [xs, ys](uint32_t a, uint32_t b) { return xs[a] < xs[b] || (xs[a] == xs[b] && ys[a] < ys[b]); });
    return;
  }
  // No number compares as nothing: the padding counts before no corner.
  const size_t padded = (count + 3) & ~size_t(3);
  for (size_t i = count; i < padded; ++i) xs[i] = ys[i] = NAN;
  for (size_t i = 0; i < count; ++i) {
    const OutlineLanes x = OutlineLanes{} + xs[i], y = OutlineLanes{} + ys[i];
    const auto self = static_cast<int32_t>(i);
    OutlineMask ahead{}, which{0, 1, 2, 3};
    for (size_t j = 0; j < padded; j += 4) {
      const OutlineLanes xj = loadLanes(xs + j), yj = loadLanes(ys + j);
      // Equal corners keep the order they came in.
      ahead += (xj < x) | ((xj == x) & ((yj < y) | ((yj == y) & (which < self))));
      which += 4;
    }
    order[-(ahead[0] + ahead[1] + ahead[2] + ahead[3])] = static_cast<uint32_t>(i);
  }
}

void ConvexOutline::chain(uint32_t from, const Kept& side, bool forwards, uint32_t to, SDL_Color colour) {
  const size_t count = side.count + 2;
  if (wide_.size() < 2 * count) wide_.resize(2 * count), chain_.resize(2 * count);
  double* wide = wide_.data();
  const float *xs = side.xs.data(), *ys = side.ys.data();
  const uint32_t* order = side.order.data();
  wide[0] = outside_.xs[from], wide[1] = outside_.ys[from];
  for (size_t k = 0; k < side.count; ++k) {
    const uint32_t corner = order[forwards ? k : side.count - 1 - k];
    wide[2 * k + 2] = xs[corner], wide[2 * k + 3] = ys[corner];
  }
  wide[2 * count - 2] = outside_.xs[to], wide[2 * count - 1] = outside_.ys[to];
  walk(count, colour);
}

// The chain kept as a stack of places in wide_, popped wherever it would not turn the one way.
void ConvexOutline::walk(size_t count, SDL_Color colour) {
  const double* wide = wide_.data();
  // Positive when o -> a -> b turns one way, negative the other, zero when they line up. In
  // double: the products of pixel positions lose their last bits in a float.
  const auto turn = [wide](uint32_t o, uint32_t a, uint32_t b) {
    const double ox = wide[2 * o], oy = wide[2 * o + 1];
    return (wide[2 * a] - ox) * (wide[2 * b + 1] - oy) - (wide[2 * a + 1] - oy) * (wide[2 * b] - ox);
  };
  uint32_t* stack = chain_.data();
  size_t length = 0;
  for (uint32_t p = 0; p < count; ++p) {
    while (length >= 2 && turn(stack[length - 2], stack[length - 1], p) <= 0.0) --length;
    stack[length++] = p;
  }
  for (size_t k = 0; k + 1 < length; ++k)
    polygon_.push_back({static_cast<float>(wide[2 * stack[k]]), static_cast<float>(wide[2 * stack[k] + 1]), colour});
}

// The chain through every kept corner sorted together, for corners where some are no number:
// those are passed over, as no order can hold them.
void ConvexOutline::wrapAll(SDL_Color colour) {
  sorted_.clear();
  for (size_t i = 0; i < outside_.count; ++i) {
    const float x = outside_.xs[i], y = outside_.ys[i];
    if (x == x && y == y) sorted_.push_back({x, y, colour});
  }
  const size_t count = sorted_.size();
  if (count < 3) return;
  std::sort(sorted_.begin(), sorted_.end(), [](const RasterVertex& a, const RasterVertex& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (wide_.size() < 2 * count) wide_.resize(2 * count), chain_.resize(2 * count);
  double* wide = wide_.data();
  // The lower side from left to right, then the upper side back: each side's last corner
  // starts the other side.
  for (const bool back : {false, true}) {
    for (size_t k = 0; k < count; ++k) {
      const RasterVertex& corner = sorted_[back ? count - 1 - k : k];
      wide[2 * k] = corner.x, wide[2 * k + 1] = corner.y;
    }
    walk(count, colour);
  }
}

// From the top corner down both sides at once, always taking the higher of the two next
// corners: each triangle spans only the rows between neighbouring corners, not the whole
// height as a fan's would.
size_t ConvexOutline::zigzag(CornerStore& out) {
  const size_t n = polygon_.size();
  size_t top = 0;
  for (size_t i = 1; i < n; ++i)
    if (polygon_[i].y < polygon_[top].y || (polygon_[i].y == polygon_[top].y && polygon_[i].x < polygon_[top].x)) top = i;
  size_t left = top, right = top;
  // At most a triangle for each corner but the top, written here first: the store takes
  // them in one copy, its corners never filled in vain.
  if (triangles_.size() < 3 * (n - 1)) triangles_.resize(3 * (n - 1));
  RasterVertex* to = triangles_.data();
  const RasterVertex* polygon = polygon_.data();
  size_t triangles = 0;
  for (size_t taken = 1; taken < n; ++taken) {
    const size_t nextLeft = left + 1 == n ? 0 : left + 1, nextRight = right == 0 ? n - 1 : right - 1;
    const bool byLeft = polygon[nextLeft].y <= polygon[nextRight].y;
    const size_t from = byLeft ? left : right, next = byLeft ? nextLeft : nextRight, across = byLeft ? right : left;
    if (from != across) {
      *to++ = polygon[from];
      *to++ = polygon[next];
      *to++ = polygon[across];
      ++triangles;
    }
    (byLeft ? left : right) = next;
  }
  out.insert(out.end(), triangles_.data(), triangles_.data() + 3 * triangles);
  return triangles;
}

}  // namespace desktop
