#include "desktop/RasterSpans.h"

#include <algorithm>

#include "desktop/RasterMath.h"

namespace desktop::raster {

namespace {

constexpr float kFixedOne = 65536.f;  // channels step along a row in 16.16 fixed point

bool sameColour(const SDL_Color& p, const SDL_Color& q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }

void channels(const SDL_Color& c, float (&out)[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

template <bool Blend>
void shadedRow(Uint32* row, int count, const PixelLayout& layout, const int32_t (&start)[4], const int32_t (&step)[4]) {
  int32_t r = start[0], g = start[1], b = start[2], a = start[3];
  for (int i = 0; i < count; ++i) {
    Uint32 px = layout.pack(static_cast<Uint32>(r >> 16), static_cast<Uint32>(g >> 16), static_cast<Uint32>(b >> 16));
    if constexpr (Blend) px = blendPixel(row[i], px, blendWeight(static_cast<Uint32>(a >> 16)));
    row[i] = px;
    r += step[0];
    g += step[1];
    b += step[2];
    if constexpr (Blend) a += step[3];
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
  float ca[4], cb[4], cc[4];
  channels(a.colour, ca);
  channels(b.colour, cb);
  channels(c.colour, cc);
  for (int k = 0; k < 4; ++k) {
    const float d1 = cb[k] - ca[k], d2 = cc[k] - ca[k];
    origin_[k] = ca[k];
    perX_[k] = (d1 * y2 - d2 * y1) / area;
    perY_[k] = (d2 * x1 - d1 * x2) / area;
  }
}

void SpanPainter::paintShaded(Uint32* row, int y, int lo, int hi) const {
  const int steps = hi - lo;
  const float fx = static_cast<float>(lo) + 0.5f - originX_, fy = static_cast<float>(y) + 0.5f - originY_;
  int32_t start[4], step[4];
  for (int k = 0; k < 4; ++k) {
    float first = origin_[k] + perX_[k] * fx + perY_[k] * fy;
    float last = first + perX_[k] * static_cast<float>(steps);
    float perPixel = perX_[k];
    // Centres just inside an edge can lie a little beyond the corners' range.
    if (first < 0.f || first > 255.f || last < 0.f || last > 255.f) {
      first = std::clamp(first, 0.f, 255.f);
      last = std::clamp(last, 0.f, 255.f);
      perPixel = steps > 0 ? (last - first) / static_cast<float>(steps) : 0.f;
    }
    start[k] = static_cast<int32_t>((first + 0.5f) * kFixedOne);
    step[k] = static_cast<int32_t>(perPixel * kFixedOne);
  }
  if (opaque_) shadedRow<false>(row + lo, steps + 1, layout_, start, step);
  else shadedRow<true>(row + lo, steps + 1, layout_, start, step);
}

}  // namespace desktop::raster
