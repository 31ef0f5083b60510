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

// Only corners outside the octagon of the corners furthest out in eight directions can be
// corners of the polygon: the rest, most of a round shape's, are passed over before the sort.
void ConvexOutline::keepOutside(const RasterVertex* corners, const uint16_t* pick, size_t count) {
  sorted_.clear();
  if (count == 0) return;
  // Four corners at a time below; the last is repeated to fill the last four.
  const size_t padded = (count + 3) & ~size_t(3);
  if (xs_.size() < padded) xs_.resize(padded), ys_.resize(padded);
  float* xs = xs_.data();
  float* ys = ys_.data();
  for (size_t i = 0; i < padded; ++i) {
    const RasterVertex& c = corners[pick[std::min(i, count - 1)]];
    xs[i] = c.x;
    ys[i] = c.y;
  }
  // The furthest any corner lies from the picture's corner along x or y; one that is no
  // number is passed over.
  OutlineLanes reach{};
  for (size_t i = 0; i < padded; i += 4) {
    const OutlineLanes x = loadLanes(xs + i), y = loadLanes(ys + i);
    const OutlineLanes farX = x < 0.f ? -x : x, farY = y < 0.f ? -y : y;
    reach = farX > reach ? farX : reach;
    reach = farY > reach ? farY : reach;
  }
  const float extent = std::max({reach[0], reach[1], reach[2], reach[3]});
  uint32_t outermost[8];
  furthestOut(padded, outermost);
  OctagonSide sides[8];
  int real = 0;
  for (int k = 0; k < 8 && extent < kOctagonReach; ++k) {  // the reach test is also false for no number
    const uint32_t from = outermost[k], to = outermost[(k + 1) % 8];
    if (xs_[from] == xs_[to] && ys_[from] == ys_[to]) continue;
    // The turn from -> to -> p > 0, written out for p. The products of pixel positions up to
    // kOctagonReach lose less than a sixteenth of a pixel: a corner closer than that inside
    // a side is kept, so that none is dropped that lies on it or beyond.
    const float across = ys_[from] - ys_[to], down = xs_[to] - xs_[from];
    const float margin = (std::abs(across) + std::abs(down)) * (1.f / 16.f);
    sides[real++] = {across, down, across * xs_[from] + down * ys_[from] + margin};
  }
  if (real < 3) {  // a line or a point, or too far out: no corner is passed over
    for (size_t i = 0; i < count; ++i) sorted_.push_back(corners[pick[i]]);
    return;
  }
  for (int k = real; k < 8; ++k) sides[k] = {0.f, 0.f, -1.f};  // lets every corner by
  // Every corner is written and only those outside kept: which are is no pattern a branch
  // could guess.
  sorted_.resize(padded);
  RasterVertex* kept = sorted_.data();
  size_t taken = 0;
  for (size_t i = 0; i < count; i += 4) {
    const OutlineLanes x = loadLanes(&xs_[i]), y = loadLanes(&ys_[i]);
    OutlineMask inside = x == x;
    for (const OctagonSide& side : sides) inside &= side.across * x + side.down * y > side.limit;
    for (size_t lane = 0; lane < 4 && i + lane < count; ++lane) {
      kept[taken] = corners[pick[i + lane]];
      taken += inside[lane] == 0;
    }
  }
  sorted_.resize(taken);
}

// Which of the corners lies furthest along each of eight directions, 45 degrees apart, in
// their order; four corners at a time.
void ConvexOutline::furthestOut(size_t padded, uint32_t (&outermost)[8]) const {
  OutlineLanes reach[8];
  OutlineMask which[8];
  for (int k = 0; k < 8; ++k) reach[k] = OutlineLanes{} - INFINITY, which[k] = OutlineMask{};
  for (size_t i = 0; i < padded; i += 4) {
    const OutlineLanes x = loadLanes(&xs_[i]), y = loadLanes(&ys_[i]);
    const OutlineLanes along[8] = {x, x + y, y, y - x, -x, -x - y, -y, x - y};
    const auto first = static_cast<int32_t>(i);
    const OutlineMask here = OutlineMask{first, first + 1, first + 2, first + 3};
    for (int k = 0; k < 8; ++k) {
      const OutlineMask further = along[k] > reach[k];
      reach[k] = further ? along[k] : reach[k];
      which[k] = further ? here : which[k];
    }
  }
  for (int k = 0; k < 8; ++k) {
    int best = 0;
    for (int lane = 1; lane < 4; ++lane)
      if (reach[k][lane] > reach[k][best]) best = lane;
    outermost[k] = static_cast<uint32_t>(which[k][best]);
  }
}

// Left to right, and from the top down where corners stand one above the other. The few
// corners left after the octagon are each put straight in their place, counted as the
// corners that come before them, four comparisons at a time with no branch to guess wrong;
// corners that are no number, or too many, go through the general sort.
void ConvexOutline::sortAcross() {
  constexpr size_t kMostRanked = 96;
  const size_t count = sorted_.size();
  const auto before = [](const RasterVertex& a, const RasterVertex& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
  bool numbers = count <= kMostRanked;
  for (size_t i = 0; i < count && numbers; ++i) numbers = sorted_[i].x == sorted_[i].x && sorted_[i].y == sorted_[i].y;
  if (!numbers) {
    std::sort(sorted_.begin(), sorted_.end(), before);
    return;
  }
  // No number compares as nothing: the padding counts before no corner.
  const size_t padded = (count + 3) & ~size_t(3);
  xs_.assign(padded, NAN);
  ys_.assign(padded, NAN);
  for (size_t i = 0; i < count; ++i) xs_[i] = sorted_[i].x, ys_[i] = sorted_[i].y;
  unsorted_.assign(sorted_.begin(), sorted_.end());
  for (size_t i = 0; i < count; ++i) {
    const OutlineLanes x = OutlineLanes{} + xs_[i], y = OutlineLanes{} + ys_[i];
    const auto self = static_cast<int32_t>(i);
    OutlineMask ahead{}, which{0, 1, 2, 3};
    for (size_t j = 0; j < padded; j += 4) {
      const OutlineLanes xj = loadLanes(&xs_[j]), yj = loadLanes(&ys_[j]);
      // Equal corners keep the order they came in.
      ahead += (xj < x) | ((xj == x) & ((yj < y) | ((yj == y) & (which < self))));
      which += 4;
    }
    const int32_t place = -(ahead[0] + ahead[1] + ahead[2] + ahead[3]);
    sorted_[static_cast<size_t>(place)] = unsorted_[i];
  }
}

size_t ConvexOutline::cover(const std::vector<RasterVertex>& corners, const std::vector<uint16_t>& distinct, CornerStore& out) {
  keepOutside(corners.data(), distinct.data(), distinct.size());
  wrap();
  return polygon_.size() < 3 ? 0 : zigzag(out);
}

// Andrew's monotone chain: the lower side from left to right, then the upper side back. The
// corners are turned into doubles once, and the chain kept as a stack of their places.
void ConvexOutline::wrap() {
  sortAcross();
  polygon_.clear();
  const size_t count = sorted_.size();
  if (count < 3) return;
  wide_.resize(2 * count);
  chain_.resize(2 * count);
  double* wide = wide_.data();
  for (size_t k = 0; k < count; ++k) wide[2 * k] = sorted_[k].x, wide[2 * k + 1] = sorted_[k].y;
  // Positive when o -> a -> b turns one way, negative the other, zero when they line up. In
  // double: the products of pixel positions lose their last bits in a float.
  const auto turn = [wide](uint32_t o, uint32_t a, uint32_t b) {
    const double ox = wide[2 * o], oy = wide[2 * o + 1];
    return (wide[2 * a] - ox) * (wide[2 * b + 1] - oy) - (wide[2 * a + 1] - oy) * (wide[2 * b] - ox);
  };
  uint32_t* chain = chain_.data();
  size_t length = 0;
  for (size_t pass = 0; pass < 2; ++pass) {
    const size_t start = length;
    for (size_t k = 0; k < count; ++k) {
      const auto p = static_cast<uint32_t>(pass == 0 ? k : count - 1 - k);
      while (length >= start + 2 && turn(chain[length - 2], chain[length - 1], p) <= 0.0) --length;
      chain[length++] = p;
    }
    --length;  // each side's last corner starts the other side
  }
  polygon_.resize(length);
  for (size_t k = 0; k < length; ++k) polygon_[k] = sorted_[chain[k]];
}

// From the top corner down both sides at once, always taking the higher of the two next
// corners: each triangle spans only the rows between neighbouring corners, not the whole
// height as a fan's would.
size_t ConvexOutline::zigzag(CornerStore& out) const {
  const size_t n = polygon_.size();
  size_t top = 0;
  for (size_t i = 1; i < n; ++i)
    if (polygon_[i].y < polygon_[top].y || (polygon_[i].y == polygon_[top].y && polygon_[i].x < polygon_[top].x)) top = i;
  size_t left = top, right = top;
  // At most a triangle for each corner but the top: written in place, then cut to length.
  const size_t start = out.size();
  out.resize(start + 3 * (n - 1));
  RasterVertex* to = out.data() + start;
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
  out.resize(start + 3 * triangles);
  return triangles;
}

}  // namespace desktop
