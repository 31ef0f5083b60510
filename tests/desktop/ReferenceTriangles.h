#pragma once
// The triangle filler written plainly, one pixel at a time, as the rasteriser filled triangles
// before it was tuned for speed: which pixels a triangle covers (each row's bounds worked out
// afresh by division, by the fill rule) and what colour each gets (the channels of a row at the
// column of the triangle's first corner from the plane through the corners, in floats, then
// whole 16.16 steps to the pixel, kept within 0..255 there). Nothing of a pixel's colour
// depends on where the drawing area starts. However the rasteriser finds and paints its runs,
// it must give exactly these pixels.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "desktop/PixelLayout.h"
#include "desktop/Rasteriser.h"

namespace reference {

constexpr int64_t kSub = 16, kHalf = 8;
constexpr float kFarthest = 1 << 20;
constexpr float kBand = 4096.f;

inline int32_t snapTo(float pixels) {
  const float clamped = std::clamp(pixels, -kFarthest, kFarthest);
  const float scaled = clamped * 16.f;
  return static_cast<int32_t>(scaled + (scaled >= 0.f ? 0.5f : -0.5f));
}

inline int64_t floorDivision(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

// The first pixel whose centre is at or after a snapped position.
inline int64_t firstCentre(int64_t snapped) { return floorDivision(snapped - kHalf + kSub - 1, kSub); }

struct Corner {
  int64_t x, y;
  SDL_Color colour;
};

// Where the pixels go: rows of a surface, and the rectangle (columns left..right-1, rows
// top..bottom-1) the drawing may touch.
struct Canvas {
  Uint32* pixels;
  int pitch;  // in pixels
  int width, height;
  int left, top, right, bottom;
  desktop::PixelLayout layout;
};

// Four channels of a colour at a point, from the plane through the corners' colours.
struct Plane {
  float originX, originY, origin[4], perX[4], perY[4];
};

inline Plane planeThrough(const Corner& a, const Corner& b, const Corner& c) {
  Plane p{};
  const float s = 1.f / 16.f;
  p.originX = static_cast<float>(a.x) * s;
  p.originY = static_cast<float>(a.y) * s;
  const float x1 = static_cast<float>(b.x) * s - p.originX, y1 = static_cast<float>(b.y) * s - p.originY;
  const float x2 = static_cast<float>(c.x) * s - p.originX, y2 = static_cast<float>(c.y) * s - p.originY;
  const float area = x1 * y2 - x2 * y1;
  const SDL_Color* cs[3] = {&a.colour, &b.colour, &c.colour};
  for (int k = 0; k < 4; ++k) {
    auto channel = [k](const SDL_Color& col) { return static_cast<float>(k == 0 ? col.r : k == 1 ? col.g : k == 2 ? col.b : col.a); };
    const float ca = channel(*cs[0]), d1 = channel(*cs[1]) - ca, d2 = channel(*cs[2]) - ca;
    p.origin[k] = ca;
    p.perX[k] = (d1 * y2 - d2 * y1) / area;
    p.perY[k] = (d2 * x1 - d1 * x2) / area;
  }
  return p;
}

inline bool sameColour(const SDL_Color& p, const SDL_Color& q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }

// A channel in 16.16, held at +-2^40 when far out (or not a number).
inline int64_t wideFixed(float value) {
  const float limit = 1099511627776.f;
  return static_cast<int64_t>(value > -limit ? (value < limit ? value : limit) : -limit);
}

// Pixels lo..hi of row y: one colour when the corners agree; otherwise each channel is worked
// out on the row at the first corner's column and stepped from there to each pixel in whole
// 16.16 steps, then kept within 0..255.
inline void paintSpan(const Canvas& canvas, const Corner& a, const Corner& b, const Corner& c, int y, int lo, int hi) {
  Uint32* row = canvas.pixels + static_cast<ptrdiff_t>(y) * canvas.pitch;
  const bool opaque = a.colour.a == 255 && b.colour.a == 255 && c.colour.a == 255;
  if (sameColour(a.colour, b.colour) && sameColour(a.colour, c.colour)) {
    const Uint32 packed = canvas.layout.pack(a.colour), weight = desktop::blendWeight(a.colour.a);
    for (int x = lo; x <= hi; ++x) row[x] = weight >= 256 ? packed : desktop::blendPixel(row[x], packed, weight);
    return;
  }
  const Plane p = planeThrough(a, b, c);
  const int64_t anchor = floorDivision(a.x, kSub);
  const float fx = static_cast<float>(anchor) + 0.5f - p.originX, fy = static_cast<float>(y) + 0.5f - p.originY;
  for (int x = lo; x <= hi; ++x) {
    Uint32 channel[4];
    for (int k = 0; k < 4; ++k) {
      const int64_t atAnchor = wideFixed((p.origin[k] + p.perX[k] * fx + p.perY[k] * fy + 0.5f) * 65536.f);
      const int64_t fixed = atAnchor + (x - anchor) * wideFixed(p.perX[k] * 65536.f);
      channel[k] = static_cast<Uint32>(std::clamp<int64_t>(fixed, 0, 0xFFFFFF) >> 16);
    }
    Uint32 px = canvas.layout.pack(channel[0], channel[1], channel[2]);
    if (!opaque) px = desktop::blendPixel(row[x], px, desktop::blendWeight(channel[3]));
    row[x] = px;
  }
}

// Snapped corners, any winding: each row's run between the edges' bounds, worked out afresh
// by division on every row. A centre exactly on an edge belongs to it only for a top or a
// left edge.
inline void fillSnapped(const Canvas& canvas, Corner a, Corner b, Corner c) {
  int64_t area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (area == 0 || (a.colour.a == 0 && b.colour.a == 0 && c.colour.a == 0)) return;
  if (area < 0) std::swap(b, c);
  const int64_t top = std::max<int64_t>(canvas.top, firstCentre(std::min({a.y, b.y, c.y})));
  const int64_t bottom = std::min<int64_t>(canvas.bottom - 1, firstCentre(std::max({a.y, b.y, c.y}) + 1) - 1);
  const int64_t left = std::max<int64_t>(canvas.left, firstCentre(std::min({a.x, b.x, c.x})));
  const int64_t right = std::min<int64_t>(canvas.right - 1, firstCentre(std::max({a.x, b.x, c.x}) + 1) - 1);
  const Corner* corners[3] = {&a, &b, &c};
  for (int64_t y = top; y <= bottom; ++y) {
    int64_t lo = left, hi = right;
    const int64_t cy = y * kSub + kHalf;
    for (int e = 0; e < 3; ++e) {
      const Corner& from = *corners[e];
      const Corner& to = *corners[(e + 1) % 3];
      const int64_t ea = from.y - to.y, eb = to.x - from.x;
      const int64_t bias = (ea > 0 || (ea == 0 && eb > 0)) ? 0 : 1;
      // Inside when ea (16x + 8 - from.x) + eb (cy - from.y) - bias >= 0, that is 16 ea x + m >= 0.
      const int64_t m = ea * (kHalf - from.x) + eb * (cy - from.y) - bias;
      if (ea > 0) lo = std::max(lo, -floorDivision(m, ea * kSub));
      else if (ea < 0) hi = std::min(hi, floorDivision(m, -ea * kSub));
      else if (m < 0) lo = hi + 1;
    }
    if (lo <= hi) paintSpan(canvas, a, b, c, static_cast<int>(y), static_cast<int>(lo), static_cast<int>(hi));
  }
}

struct ClipCorner {
  double x, y, channel[4];
};

inline int clipPolygon(const ClipCorner* in, int count, ClipCorner* out, int axis, double limit, double sign) {
  auto coord = [axis](const ClipCorner& v) { return axis == 0 ? v.x : v.y; };
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const ClipCorner& p = in[i];
    const ClipCorner& q = in[(i + 1) % count];
    const bool pIn = coord(p) * sign <= limit * sign, qIn = coord(q) * sign <= limit * sign;
    if (pIn) out[n++] = p;
    if (pIn == qIn) continue;
    const double t = (limit - coord(p)) / (coord(q) - coord(p));
    ClipCorner cut;
    cut.x = p.x + (q.x - p.x) * t;
    cut.y = p.y + (q.y - p.y) * t;
    for (int ch = 0; ch < 4; ++ch) cut.channel[ch] = p.channel[ch] + (q.channel[ch] - p.channel[ch]) * t;
    out[n++] = cut;
  }
  return n;
}

inline Corner snapped(const desktop::RasterVertex& v) { return {snapTo(v.x), snapTo(v.y), v.colour}; }

// A triangle of any size, cut down to the guard band round the surface first if it reaches
// beyond it.
inline void fillTriangle(const Canvas& canvas, const desktop::RasterVertex& a, const desktop::RasterVertex& b,
                         const desktop::RasterVertex& c) {
  for (const auto* v : {&a, &b, &c})
    if (!std::isfinite(v->x) || !std::isfinite(v->y)) return;
  const float w = static_cast<float>(canvas.width), h = static_cast<float>(canvas.height);
  const auto [minX, maxX] = std::minmax({a.x, b.x, c.x});
  const auto [minY, maxY] = std::minmax({a.y, b.y, c.y});
  if (minX >= -kBand && minY >= -kBand && maxX <= w + kBand && maxY <= h + kBand) {
    fillSnapped(canvas, snapped(a), snapped(b), snapped(c));
    return;
  }
  auto toClip = [](const desktop::RasterVertex& v) {
    return ClipCorner{v.x, v.y, {double(v.colour.r), double(v.colour.g), double(v.colour.b), double(v.colour.a)}};
  };
  auto fromClip = [](const ClipCorner& v) {
    auto byte = [](double ch) { return static_cast<Uint8>(std::clamp(ch, 0.0, 255.0) + 0.5); };
    return desktop::RasterVertex{static_cast<float>(v.x), static_cast<float>(v.y),
                                 {byte(v.channel[0]), byte(v.channel[1]), byte(v.channel[2]), byte(v.channel[3])}};
  };
  ClipCorner polygon[8] = {toClip(a), toClip(b), toClip(c)}, scratch[8];
  int n = 3;
  n = clipPolygon(polygon, n, scratch, 0, -kBand, -1.0);
  n = clipPolygon(scratch, n, polygon, 0, w + kBand, 1.0);
  n = clipPolygon(polygon, n, scratch, 1, -kBand, -1.0);
  n = clipPolygon(scratch, n, polygon, 1, h + kBand, 1.0);
  for (int i = 1; i + 1 < n; ++i)
    fillSnapped(canvas, snapped(fromClip(polygon[0])), snapped(fromClip(polygon[i])), snapped(fromClip(polygon[i + 1])));
}

}  // namespace reference
