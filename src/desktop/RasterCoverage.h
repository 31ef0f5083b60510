#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "desktop/RasterMath.h"
#include "desktop/RasterSpans.h"

// Which pixels of each row a triangle covers, as runs handed to a callback span(y, lo, hi)
// (both ends included). The corners come wound so that the inside lies on the positive side of
// every edge (a positive doubled area), and only pixels inside `box` are asked about. Two ways
// that give the very same runs: one steps each edge's bound from row to row, which costs a
// division or two per edge to set up and little per row; the other tests every pixel centre
// of the box, which costs nothing to set up. Small boxes take the second.
namespace desktop::raster {

struct PixelBox {
  int64_t left, top, right, bottom;  // inclusive
  int64_t width() const { return right - left + 1; }
  int64_t height() const { return bottom - top + 1; }
};

// Twice the area the corners span, positive when the inside lies on the positive side of
// every edge taken in order.
inline int64_t doubledArea(const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c) {
  return int64_t(b.x - a.x) * (c.y - a.y) - int64_t(c.x - a.x) * (b.y - a.y);
}

// The pixels of `area` whose centres may lie inside the corners; empty (left > right or
// top > bottom) when none can.
inline PixelBox boxWithin(const CornerBounds& corners, const PixelBox& area) {
  return {std::max<int64_t>(area.left, firstCentreFrom(corners.minX)), std::max<int64_t>(area.top, firstCentreFrom(corners.minY)),
          std::min<int64_t>(area.right, firstCentreFrom(corners.maxX + 1) - 1),
          std::min<int64_t>(area.bottom, firstCentreFrom(corners.maxY + 1) - 1)};
}
inline PixelBox boxWithin(const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c, const PixelBox& area) {
  return boxWithin(CornerBounds::of(a, b, c), area);
}

// A pixel's centre (16x + 8, 16y + 8 in sixteenths) is inside an edge when
// A (16x + 8 - from.x) + B (16y + 8 - from.y) - bias >= 0, where the bias is 1 for an edge that
// is neither a top nor a left one: a centre exactly on an edge counts only for those.
struct Edge {
  SnappedCorner from, to;
  int64_t a() const { return int64_t(from.y) - to.y; }
  int64_t b() const { return int64_t(to.x) - from.x; }
  bool topOrLeft() const { return a() > 0 || (a() == 0 && b() > 0); }
  int64_t bias() const { return topOrLeft() ? 0 : 1; }
  int64_t k(int64_t rowCentre) const { return b() * (rowCentre - from.y) - a() * from.x - bias(); }
  // The edge's sum at pixel (x, y)'s centre: inside when it is not negative.
  int64_t at(int64_t x, int64_t y) const {
    return a() * (x * kSubpixels + kHalfPixel - from.x) + b() * (y * kSubpixels + kHalfPixel - from.y) - bias();
  }
};

// For A != 0 the test bounds x by floor(M / 16|A|) with M = K + 8A, K = k(row centre): from below
// when A > 0, from above when A < 0. The quotient is carried from row to row with its
// remainder, so it stays exact without a division per row.
class EdgeLimit {
 public:
  EdgeLimit(const Edge& edge, int64_t row) {
    const int64_t a = edge.a();
    divisor_ = std::abs(a) * kSubpixels;
    const int64_t m = edge.k(row * kSubpixels + kHalfPixel) + a * kHalfPixel, step = edge.b() * kSubpixels;
    const double inverse = 1.0 / static_cast<double>(divisor_);
    const auto start = divideDown(m, divisor_, inverse), perRow = divideDown(step, divisor_, inverse);
    quotient_ = start.quotient;
    remainder_ = start.remainder;
    stepQuotient_ = perRow.quotient;
    stepRemainder_ = perRow.remainder;
  }
  // The first pixel inside a left edge (A > 0), or the last one inside a right edge (A < 0).
  int64_t firstInside() const { return -quotient_; }
  int64_t lastInside() const { return quotient_; }
  // Without a branch: whether the remainder carries changes from row to row at random.
  void nextRow() {
    remainder_ += stepRemainder_;
    const int64_t carry = remainder_ >= divisor_;
    remainder_ -= divisor_ & -carry;
    quotient_ += stepQuotient_ + carry;
  }

 private:
  int64_t quotient_, remainder_, divisor_, stepQuotient_, stepRemainder_;
};

// Rows first..last, between a left and a right edge's bounds. The bounds of a batch of rows are
// stepped first, in a loop that keeps both edges in registers, and the batch's runs painted
// after: the painting's calls and stores then cost the stepping nothing. Both edges are left
// at row last + 1, for an edge that goes on bounding the rows below.
template <class Span>
void coverRows(int64_t first, int64_t last, const PixelBox& box, EdgeLimit& lower, EdgeLimit& upper, Span& span) {
  constexpr int64_t kBatch = 64;
  EdgeLimit left = lower, right = upper;
  int64_t los[kBatch], his[kBatch];
  for (int64_t y = first; y <= last; y += kBatch) {
    const int count = static_cast<int>(std::min(kBatch, last - y + 1));
    for (int i = 0; i < count; ++i) {
      los[i] = std::max(box.left, left.firstInside());
      his[i] = std::min(box.right, right.lastInside());
      left.nextRow();
      right.nextRow();
    }
    for (int i = 0; i < count; ++i)
      if (los[i] <= his[i]) span(y + i, los[i], his[i]);
  }
  lower = left;
  upper = right;
}

// Steps the bounds of the edges on each side from row to row.
template <class Span>
void coverByEdges(const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c, PixelBox box, Span&& span) {
  const Edge edges[3] = {{a, b}, {b, c}, {c, a}};
  const Edge* lefts[2];
  const Edge* rights[2];
  int leftCount = 0, rightCount = 0;
  for (const Edge& edge : edges) {
    if (edge.a() > 0) {
      lefts[leftCount++] = &edge;
    } else if (edge.a() < 0) {
      rights[rightCount++] = &edge;
    } else {  // a level edge lets through the rows below a top edge, those above a bottom one
      const int64_t firstAtOrBelow = firstCentreFrom(edge.from.y);
      if (edge.b() > 0) box.top = std::max(box.top, firstAtOrBelow);
      else box.bottom = std::min(box.bottom, firstAtOrBelow - 1);
    }
  }
  if (box.top > box.bottom || leftCount == 0 || rightCount == 0) return;
  if (leftCount + rightCount == 2) {
    EdgeLimit lower(*lefts[0], box.top), upper(*rights[0], box.top);
    coverRows(box.top, box.bottom, box, lower, upper, span);
    return;
  }
  // Two edges on one side meet at the middle corner: the upper one bounds the rows above it,
  // the lower one the rest. Both give the same bound on the corner's own row.
  const bool twoOnLeft = leftCount == 2;
  const Edge* const* pair = twoOnLeft ? lefts : rights;
  const Edge& single = twoOnLeft ? *rights[0] : *lefts[0];
  const bool firstIsUpper = std::min(pair[0]->from.y, pair[0]->to.y) < std::min(pair[1]->from.y, pair[1]->to.y);
  const Edge& upper = *pair[firstIsUpper ? 0 : 1];
  const Edge& lower = *pair[firstIsUpper ? 1 : 0];
  const SnappedCorner& middle = upper.from.y == lower.to.y && upper.from.x == lower.to.x ? upper.from : upper.to;
  const int64_t split = std::clamp(firstCentreFrom(middle.y), box.top, box.bottom + 1);
  // The single edge, set up once, is stepped on from the upper rows into the lower ones.
  EdgeLimit across(single, box.top);
  auto rows = [&](int64_t first, int64_t last, const Edge& side) {
    EdgeLimit bySide(side, first);
    if (twoOnLeft) coverRows(first, last, box, bySide, across, span);
    else coverRows(first, last, box, across, bySide, span);
  };
  if (split > box.top) rows(box.top, split - 1, upper);
  if (split <= box.bottom) rows(split, box.bottom, lower);
}

// Tests every pixel centre of the box against the three edges, each sum stepped by adding.
template <class Span>
void coverByCentres(const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c, const PixelBox& box, Span&& span) {
  const Edge edges[3] = {{a, b}, {b, c}, {c, a}};
  int64_t rowStart[3], perPixel[3], perRow[3];
  for (int i = 0; i < 3; ++i) {
    rowStart[i] = edges[i].at(box.left, box.top);
    perPixel[i] = edges[i].a() * kSubpixels;
    perRow[i] = edges[i].b() * kSubpixels;
  }
  for (int64_t y = box.top; y <= box.bottom; ++y) {
    int64_t e0 = rowStart[0], e1 = rowStart[1], e2 = rowStart[2], x = box.left;
    for (; x <= box.right && (e0 | e1 | e2) < 0; ++x) e0 += perPixel[0], e1 += perPixel[1], e2 += perPixel[2];
    if (x <= box.right) {
      const int64_t lo = x;
      for (; x <= box.right && (e0 | e1 | e2) >= 0; ++x) e0 += perPixel[0], e1 += perPixel[1], e2 += perPixel[2];
      span(y, lo, x - 1);
    }
    for (int i = 0; i < 3; ++i) rowStart[i] += perRow[i];
  }
}

// Within a triangle less than this across and down (in sixteenths), every edge sum at a centre
// of its box, and at the lanes past the box's right a row of lanes reaches, stays far inside
// 32 bits: |A|, |B| < 2^12 and each centre lies less than 2^12 + 2^8 from the edge's corner.
constexpr int32_t kLaneReach = 1 << 12;

inline bool fitsCentreLanes(const CornerBounds& corners) {
  return corners.maxX - corners.minX < kLaneReach && corners.maxY - corners.minY < kLaneReach;
}
inline bool fitsCentreLanes(const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c) {
  return fitsCentreLanes(CornerBounds::of(a, b, c));
}

// The lanes (one bit each) whose three sums are all at or above zero.
inline uint32_t insideLanes(FourInts e0, FourInts e1, FourInts e2) {
  return laneSigns(e0 | e1 | e2) ^ 0xFu;
}

// The rows of a box at most 4 * Groups pixels wide and kCentreTestedRows high, each row's
// centres tested four at a time against the three edges in 32 bits (fitsCentreLanes must hold).
// A row's inside centres are one run, the triangle being convex: it runs from the lowest bit of
// the row's mask to the highest. Every row's mask is found first, in a loop that keeps the sums
// in registers, and the runs painted after.
constexpr int64_t kCentreTestedRows = 64;

template <int Groups, class Span>
void coverByCentreLanes(const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c, const PixelBox& box, Span&& span) {
  const Edge edges[3] = {{a, b}, {b, c}, {c, a}};
  FourInts sums[3][Groups], perRow[3];
  // (Unrolled by hand where the compiler would leave the sums in memory.)
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    const int32_t start = static_cast<int32_t>(edges[i].at(box.left, box.top));
    const int32_t perPixel = static_cast<int32_t>(edges[i].a() * kSubpixels);
    const FourInts first{start, start + perPixel, start + 2 * perPixel, start + 3 * perPixel};
#pragma GCC unroll 4
    for (int g = 0; g < Groups; ++g) sums[i][g] = first + 4 * g * perPixel;
    perRow[i] = FourInts{} + static_cast<int32_t>(edges[i].b() * kSubpixels);
  }
  const int rows = static_cast<int>(box.height());
  const uint32_t inBox = (uint32_t{1} << box.width()) - 1;
  uint32_t masks[kCentreTestedRows];
  uint32_t anyRow = 0;
  for (int r = 0; r < rows; ++r) {
    uint32_t inside = 0;
#pragma GCC unroll 4
    for (int g = 0; g < Groups; ++g) {
      inside |= insideLanes(sums[0][g], sums[1][g], sums[2][g]) << (4 * g);
#pragma GCC unroll 3
      for (int i = 0; i < 3; ++i) sums[i][g] += perRow[i];
    }
    masks[r] = inside & inBox;
    anyRow |= masks[r];
  }
  if (anyRow == 0) return;
  for (int r = 0; r < rows; ++r) {
    const uint32_t mask = masks[r];
    if (mask == 0) continue;
    span(box.top + r, box.left + __builtin_ctz(mask), box.left + (31 - __builtin_clz(mask)));
  }
}

// The rows of a box tested as coverByCentreLanes tests them, but each lane of four centres at a
// column given for it. Lanes may overlap one another and reach past the box: a centre outside
// the box is outside the triangle too, the box holding every centre between the corners' least
// and greatest positions, and the sums of centres a lane's width past it stay within 32 bits
// (fitsCentreLanes must hold). lanesOfRow(y, inside) is handed each row's lanes, all bits set
// for a centre inside.
template <int Groups, class LanesOfRow>
void coverByPlacedLanes(const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c, const PixelBox& box,
                        const int64_t (&columns)[Groups], LanesOfRow&& lanesOfRow) {
  const Edge edges[3] = {{a, b}, {b, c}, {c, a}};
  FourInts sums[3][Groups], perRow[3];
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    const int32_t perPixel = static_cast<int32_t>(edges[i].a() * kSubpixels);
    const FourInts steps{0, perPixel, 2 * perPixel, 3 * perPixel};
#pragma GCC unroll 8
    for (int g = 0; g < Groups; ++g) sums[i][g] = steps + static_cast<int32_t>(edges[i].at(columns[g], box.top));
    perRow[i] = FourInts{} + static_cast<int32_t>(edges[i].b() * kSubpixels);
  }
  for (int64_t y = box.top; y <= box.bottom; ++y) {
    FourInts inside[Groups];
#pragma GCC unroll 8
    for (int g = 0; g < Groups; ++g) {
      inside[g] = (sums[0][g] | sums[1][g] | sums[2][g]) >= FourInts{};
#pragma GCC unroll 3
      for (int i = 0; i < 3; ++i) sums[i][g] += perRow[i];
    }
    lanesOfRow(y, inside);
  }
}

// Past these, testing every centre costs more than setting up the edges.
constexpr int64_t kCentreTestedPixels = 128;
constexpr int64_t kCentreTestedWidth = 16;
inline bool centresTested(const PixelBox& box) {
  return box.width() <= kCentreTestedWidth && box.width() * box.height() <= kCentreTestedPixels;
}

// How many lanes of four centres a row of the box takes when its centres are tested in lanes
// and painted whole, as an opaque shading's are, or 0 when the box is too big for that.
inline int paintedLaneGroups(const PixelBox& box, const CornerBounds& corners) {
  if (!centresTested(box) || !fitsCentreLanes(corners)) return 0;
  return static_cast<int>((box.width() + 3) / 4);
}

template <class Span>
void coverTriangle(const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c, const CornerBounds& corners,
                   const PixelBox& box, Span&& span) {
  const int64_t width = box.width();
  if (!centresTested(box)) coverByEdges(a, b, c, box, span);
  else if (box.height() > kCentreTestedRows || !fitsCentreLanes(corners)) coverByCentres(a, b, c, box, span);
  else if (width <= 4) coverByCentreLanes<1>(a, b, c, box, span);
  else if (width <= 8) coverByCentreLanes<2>(a, b, c, box, span);
  else coverByCentreLanes<4>(a, b, c, box, span);
}

}  // namespace desktop::raster
