#include "desktop/ConvexOutline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "desktop/RasterMath.h"

namespace desktop {

namespace {

// Positive when o -> a -> b turns one way, negative the other, zero when they line up. In
// double: the products of pixel positions lose their last bits in a float.
double convexTurn(const RasterVertex& o, const RasterVertex& a, const RasterVertex& b) {
  return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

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
  xs_.resize(padded);
  ys_.resize(padded);
  float extent = 0.f;
  for (size_t i = 0; i < padded; ++i) {
    const RasterVertex& c = corners[pick[std::min(i, count - 1)]];
    xs_[i] = c.x;
    ys_[i] = c.y;
    extent = std::max({extent, std::abs(c.x), std::abs(c.y)});
  }
  uint32_t outermost[8];
  furthestOut(outermost);
  OctagonSide sides[8];
  int real = 0;
  for (int k = 0; k < 8 && extent < kOctagonReach; ++k) {  // the reach test is also false for no number
    const uint32_t from = outermost[k], to = outermost[(k + 1) % 8];
    if (xs_[from] == xs_[to] && ys_[from] == ys_[to]) continue;
    // convexTurn(from, to, p) > 0, written out for p. The products of pixel positions up to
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
void ConvexOutline::furthestOut(uint32_t (&outermost)[8]) const {
  OutlineLanes reach[8];
  OutlineMask which[8];
  for (int k = 0; k < 8; ++k) reach[k] = OutlineLanes{} - INFINITY, which[k] = OutlineMask{};
  for (size_t i = 0; i < xs_.size(); i += 4) {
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

// Andrew's monotone chain: the lower side from left to right, then the upper side back.
void ConvexOutline::wrap() {
  sortAcross();
  polygon_.clear();
  const size_t count = sorted_.size();
  if (count < 3) return;
  for (size_t pass = 0; pass < 2; ++pass) {
    const size_t start = polygon_.size();
    for (size_t k = 0; k < count; ++k) {
      const RasterVertex& p = sorted_[pass == 0 ? k : count - 1 - k];
      while (polygon_.size() >= start + 2 && convexTurn(polygon_[polygon_.size() - 2], polygon_.back(), p) <= 0.0)
        polygon_.pop_back();
      polygon_.push_back(p);
    }
    polygon_.pop_back();  // each side's last corner starts the other side
  }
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
  size_t triangles = 0;
  for (size_t taken = 1; taken < n; ++taken) {
    const size_t nextLeft = (left + 1) % n, nextRight = (right + n - 1) % n;
    const bool byLeft = polygon_[nextLeft].y <= polygon_[nextRight].y;
    const size_t from = byLeft ? left : right, to = byLeft ? nextLeft : nextRight, across = byLeft ? right : left;
    if (from != across) {
      out.push_back(polygon_[from]);
      out.push_back(polygon_[to]);
      out.push_back(polygon_[across]);
      ++triangles;
    }
    (byLeft ? left : right) = to;
  }
  return triangles;
}

}  // namespace desktop
