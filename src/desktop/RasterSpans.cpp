#include "desktop/RasterSpans.h"

#include <algorithm>

#include "desktop/RasterMath.h"

namespace desktop::raster {

namespace {

constexpr float kFixedOne = 65536.f;  // channels step along a row in 16.16 fixed point

bool sameColour(const SDL_Color& p, const SDL_Color& q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }

ChannelLanes channels(const SDL_Color& c) { return ChannelLanes{float(c.r), float(c.g), float(c.b), float(c.a)}; }

template <bool Blend>
void shadedRow(Uint32* row, int count, const PixelLayout& layout, FixedLanes at, FixedLanes step) {
  for (int i = 0; i < count; ++i) {
    const FixedLanes whole = at >> 16;
    Uint32 px = layout.pack(static_cast<Uint32>(whole[0]), static_cast<Uint32>(whole[1]), static_cast<Uint32>(whole[2]));
    if constexpr (Blend) px = blendPixel(row[i], px, blendWeight(static_cast<Uint32>(whole[3])));
    row[i] = px;
    at += step;
  }
}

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
}

void SpanPainter::paintShaded(Uint32* row, int y, int lo, int hi) const {
  const int steps = hi - lo;
  const float fx = static_cast<float>(lo) + 0.5f - originX_, fy = static_cast<float>(y) + 0.5f - originY_;
  ChannelLanes first = origin_ + perX_ * fx + perY_ * fy;
  ChannelLanes last = first + perX_ * static_cast<float>(steps);
  ChannelLanes perPixel = perX_;
  // Centres just inside an edge can lie a little beyond the corners' range.
  const auto outside = (first < 0.f) | (first > 255.f) | (last < 0.f) | (last > 255.f);
  if (outside[0] | outside[1] | outside[2] | outside[3]) {
    for (int k = 0; k < 4; ++k) {
      if (!outside[k]) continue;
      first[k] = std::clamp(first[k], 0.f, 255.f);
      last[k] = std::clamp(last[k], 0.f, 255.f);
      perPixel[k] = steps > 0 ? (last[k] - first[k]) / static_cast<float>(steps) : 0.f;
    }
  }
  const FixedLanes start = __builtin_convertvector((first + 0.5f) * kFixedOne, FixedLanes);
  const FixedLanes step = __builtin_convertvector(perPixel * kFixedOne, FixedLanes);
  if (opaque_) shadedRow<false>(row + lo, steps + 1, layout_, start, step);
  else shadedRow<true>(row + lo, steps + 1, layout_, start, step);
}

}  // namespace desktop::raster
