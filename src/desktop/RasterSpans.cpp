#include "desktop/RasterSpans.h"

#include <algorithm>

#include "desktop/RasterMath.h"

namespace desktop::raster {

namespace {

bool sameColour(const SDL_Color& p, const SDL_Color& q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }

ChannelLanes magnitude(ChannelLanes v) { return v < 0.f ? -v : v; }

ChannelLanes channels(const SDL_Color& c) { return ChannelLanes{float(c.r), float(c.g), float(c.b), float(c.a)}; }

}  // namespace

SpanPainter::SpanPainter(const PixelLayout& layout, const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c)
    : layout_(layout),
      flat_(sameColour(a.colour, b.colour) && sameColour(a.colour, c.colour)),
      opaque_(a.colour.a == 255 && b.colour.a == 255 && c.colour.a == 255),
      packed_(layout.pack(a.colour)) {
  const float s = 1.f / static_cast<float>(kSubpixels);
  const float originX = static_cast<float>(a.x) * s;
  originY_ = static_cast<float>(a.y) * s;
  anchorX_ = static_cast<int>(floorDiv(a.x, kSubpixels));  // the column of the first corner
  if (flat_) {
    if (!opaque_) flatBlend_ = OneColourBlend(packed_, blendWeight(a.colour.a));
    return;
  }
  const float x1 = static_cast<float>(b.x) * s - originX, y1 = static_cast<float>(b.y) * s - originY_;
  const float x2 = static_cast<float>(c.x) * s - originX, y2 = static_cast<float>(c.y) * s - originY_;
  const float area = x1 * y2 - x2 * y1;
  const ChannelLanes ca = channels(a.colour), d1 = channels(b.colour) - ca, d2 = channels(c.colour) - ca;
  const ChannelLanes perX = (d1 * y2 - d2 * y1) / area;
  perX_ = perX;
  perY_ = (d2 * x1 - d1 * x2) / area;
  atAnchorColumn_ = ca + perX * (static_cast<float>(anchorX_) + 0.5f - originX);
  // What wideFixed gives, whenever a run steps by it at all: a run of two or more pixels
  // within range steps by far less than 2^31.
  fixedPerX_ = __builtin_convertvector(perX * kFixedOne, FixedLanes);
  // A plane's largest value over a box lies at one of its corners, no farther from the first
  // corner than the box is across; below 2^14 (2^30 in 16.16) no sum of a row leaves 32 bits.
  const float across = static_cast<float>(std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x})) * s + 2.f;
  const float down = static_cast<float>(std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y})) * s + 2.f;
  const ChannelLanes reach = magnitude(ca) + magnitude(perX) * across + magnitude(perY_) * down;
  const FourInts within = reach < 16000.f;  // false for a lane that is not a number
  narrow_ = (within[0] & within[1] & within[2] & within[3]) != 0;
}

}  // namespace desktop::raster
