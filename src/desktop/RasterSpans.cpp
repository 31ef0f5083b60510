#include "desktop/RasterSpans.h"

#include <algorithm>

#include "desktop/RasterMath.h"

namespace desktop::raster {

namespace {

bool sameColour(const SDL_Color& p, const SDL_Color& q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }

ChannelLanes channels(const SDL_Color& c) { return ChannelLanes{float(c.r), float(c.g), float(c.b), float(c.a)}; }

}  // namespace

SpanPainter::SpanPainter(const PixelLayout& layout, const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c)
    : layout_(layout),
      flat_(sameColour(a.colour, b.colour) && sameColour(a.colour, c.colour)),
      opaque_(a.colour.a == 255 && b.colour.a == 255 && c.colour.a == 255),
      packed_(layout.pack(a.colour)) {
  const float s = 1.f / static_cast<float>(kSubpixels);
  originX_ = static_cast<float>(a.x) * s;
  originY_ = static_cast<float>(a.y) * s;
  if (flat_) {
    if (!opaque_) flatBlend_ = OneColourBlend(packed_, blendWeight(a.colour.a));
    return;
  }
  const float x1 = static_cast<float>(b.x) * s - originX_, y1 = static_cast<float>(b.y) * s - originY_;
  const float x2 = static_cast<float>(c.x) * s - originX_, y2 = static_cast<float>(c.y) * s - originY_;
  const float area = x1 * y2 - x2 * y1;
  const ChannelLanes ca = channels(a.colour), d1 = channels(b.colour) - ca, d2 = channels(c.colour) - ca;
  origin_ = ca;
  perX_ = (d1 * y2 - d2 * y1) / area;
  perY_ = (d2 * x1 - d1 * x2) / area;
  fixedPerX_ = __builtin_convertvector(perX_ * kFixedOne, FixedLanes);
}

void SpanPainter::keepWithinRange(FixedLanes outside, int steps, ChannelLanes& first, ChannelLanes& last, FixedLanes& step) {
  for (int k = 0; k < 4; ++k) {
    if (!outside[k]) continue;
    first[k] = std::clamp(first[k], 0.f, 255.f);
    last[k] = std::clamp(last[k], 0.f, 255.f);
    const float perPixel = steps > 0 ? (last[k] - first[k]) / static_cast<float>(steps) : 0.f;
    step[k] = static_cast<int32_t>(perPixel * kFixedOne);
  }
}

}  // namespace desktop::raster
