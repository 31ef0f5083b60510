// The rasteriser's backdrop blur: box blurs with running sums, kept in a scratch copy so each
// pass reads the previous one whole.
#include <algorithm>
#include <vector>

#include "desktop/Rasteriser.h"

namespace desktop {

namespace {

// One box blur along a line of `count` pixels `stride` apart, edges repeated.
void blurLine(const Uint32* in, Uint32* out, int count, int stride, int radius) {
  const Uint32 window = static_cast<Uint32>(2 * radius + 1);
  const Uint32 inverse = (1u << 16) / window + 1;  // sums stay below 2^24, so 32 bits hold the product
  Uint32 sum[4] = {0, 0, 0, 0};
  auto add = [&](Uint32 p, int sign) {
    for (int c = 0; c < 4; ++c) sum[c] += static_cast<Uint32>(sign) * ((p >> (8 * c)) & 0xFF);
  };
  auto at = [&](int i) { return in[static_cast<ptrdiff_t>(std::clamp(i, 0, count - 1)) * stride]; };
  for (int i = -radius; i <= radius; ++i) add(at(i), 1);
  for (int i = 0; i < count; ++i) {
    Uint32 p = 0;
    for (int c = 0; c < 4; ++c) p |= std::min<Uint32>(255, (sum[c] * inverse) >> 16) << (8 * c);
    out[static_cast<ptrdiff_t>(i) * stride] = p;
    add(at(i + radius + 1), 1);
    add(at(i - radius), -1);
  }
}

}  // namespace

void Rasteriser::blurArea(const SDL_Rect& area, int radius) {
  const int x0 = std::max(area.x, left_), x1 = std::min(area.x + area.w, right_);
  const int y0 = std::max(area.y, top_), y1 = std::min(area.y + area.h, bottom_);
  const int w = x1 - x0, h = y1 - y0;
  if (radius < 1 || w <= 0 || h <= 0) return;
  radius = std::min(radius, 255);  // keeps every running sum within 24 bits
  std::vector<Uint32> a(static_cast<size_t>(w) * static_cast<size_t>(h)), b(a.size());
  for (int y = 0; y < h; ++y) std::copy_n(row(y0 + y) + x0, w, a.begin() + static_cast<ptrdiff_t>(y) * w);
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y) blurLine(a.data() + static_cast<ptrdiff_t>(y) * w, b.data() + static_cast<ptrdiff_t>(y) * w, w, 1, radius);
    for (int x = 0; x < w; ++x) blurLine(b.data() + x, a.data() + x, h, w, radius);
  }
  for (int y = 0; y < h; ++y) std::copy_n(a.begin() + static_cast<ptrdiff_t>(y) * w, w, row(y0 + y) + x0);
}

}  // namespace desktop
