#include "desktop/RasterSpans.h"

#include <algorithm>
#include <cstring>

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
      packed_(layout.pack(a.colour)),
      weight_(blendWeight(a.colour.a)) {
  const float s = 1.f / static_cast<float>(kSubpixels);
  originX_ = static_cast<float>(a.x) * s;
  originY_ = static_cast<float>(a.y) * s;
  if (flat_) return;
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

namespace {

// One channel at four pixels side by side, in the same 16.16 steps as one pixel at a time takes:
// the integer sums are the same whichever way they are added up.
using PixelLanes = uint32_t __attribute__((vector_size(16)));

PixelLanes fourPixels(int32_t at, int32_t step) {
  const auto a = static_cast<uint32_t>(at), s = static_cast<uint32_t>(step);
  return PixelLanes{a, a + s, a + 2 * s, a + 3 * s};
}

}  // namespace

void SpanPainter::storeShaded(Uint32* out, int count, FixedLanes at, FixedLanes step) const {
  PixelLanes red = fourPixels(at[0], step[0]), green = fourPixels(at[1], step[1]), blue = fourPixels(at[2], step[2]);
  const auto stepsOf = [&](int channel, int pixels) { return static_cast<uint32_t>(step[channel]) * static_cast<uint32_t>(pixels); };
  const PixelLanes redBy4 = PixelLanes{} + stepsOf(0, 4), greenBy4 = PixelLanes{} + stepsOf(1, 4), blueBy4 = PixelLanes{} + stepsOf(2, 4);
  const int redShift = layout_.redShift, greenShift = layout_.greenShift, blueShift = layout_.blueShift;
  const Uint32 opaqueBits = layout_.opaqueBits;
  auto store = [&](Uint32* to) {
    const PixelLanes px = ((red >> 16) << redShift) | ((green >> 16) << greenShift) | ((blue >> 16) << blueShift) | opaqueBits;
    std::memcpy(to, &px, sizeof px);
  };
  int i = 0;
  for (; i + 4 < count; i += 4) {
    store(out + i);
    red += redBy4;
    green += greenBy4;
    blue += blueBy4;
  }
  // The last four pixels, overlapping the four before them where the run is not a multiple of
  // four long: those are written again with the values they already have.
  const int back = i - (count - 4);
  red -= stepsOf(0, back);
  green -= stepsOf(1, back);
  blue -= stepsOf(2, back);
  store(out + count - 4);
}

}  // namespace desktop::raster
