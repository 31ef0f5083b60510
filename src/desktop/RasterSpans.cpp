#include "desktop/RasterSpans.h"

#include <algorithm>

#include "desktop/RasterMath.h"

namespace desktop::raster {

namespace {

ChannelLanes magnitude(ChannelLanes v) { return v < 0.f ? -v : v; }

}  // namespace

void SpanPainter::setUpShading(const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c, const CornerBounds& bounds) {
  const float s = 1.f / static_cast<float>(kSubpixels);
  const float originX = static_cast<float>(a.x) * s;
  originY_ = static_cast<float>(a.y) * s;
  anchorX_ = static_cast<int>(floorDiv(a.x, kSubpixels));  // the column of the first corner
  const float x1 = static_cast<float>(b.x) * s - originX, y1 = static_cast<float>(b.y) * s - originY_;
  const float x2 = static_cast<float>(c.x) * s - originX, y2 = static_cast<float>(c.y) * s - originY_;
  const float area = x1 * y2 - x2 * y1;
  const ChannelLanes ca = channelsOf(a.colour), d1 = channelsOf(b.colour) - ca, d2 = channelsOf(c.colour) - ca;
  const ChannelLanes perX = (d1 * y2 - d2 * y1) / area;
  perX_ = perX;
  perY_ = (d2 * x1 - d1 * x2) / area;
  atAnchorColumn_ = ca + perX * (static_cast<float>(anchorX_) + 0.5f - originX);
  // What wideFixed gives, whenever a run steps by it at all: a run of two or more pixels
  // within range steps by far less than 2^31.
  fixedPerX_ = __builtin_convertvector(perX * kFixedOne, FixedLanes);
  // Each channel's step spread over four lanes where it lies.
  auto lanesOf = [](FixedLanes spread) { return fourSteps(reinterpret_cast<PixelLanes>(spread)); };
  stepLanes_[0] = lanesOf(__builtin_shuffle(fixedPerX_, FixedLanes{0, 0, 0, 0}));
  stepLanes_[1] = lanesOf(__builtin_shuffle(fixedPerX_, FixedLanes{1, 1, 1, 1}));
  stepLanes_[2] = lanesOf(__builtin_shuffle(fixedPerX_, FixedLanes{2, 2, 2, 2}));
  // A plane's largest value over a box lies at one of its corners, no farther from the first
  // corner than the box is across; below 2^14 (2^30 in 16.16) no sum of a row leaves 32 bits.
  const float across = static_cast<float>(bounds.maxX - bounds.minX) * s + 2.f;
  const float down = static_cast<float>(bounds.maxY - bounds.minY) * s + 2.f;
  const ChannelLanes reach = magnitude(ca) + magnitude(perX) * across + magnitude(perY_) * down;
  const FourInts within = reach < 16000.f;  // false for a lane that is not a number
  narrow_ = laneSigns(within) == 0xFu;
}

}  // namespace desktop::raster
