#include "desktop/Rasteriser.h"

#include <algorithm>
#include <cmath>

#include "desktop/RasterMath.h"
#include "desktop/RasterSpans.h"

namespace desktop {

namespace {

using namespace raster;

// Far enough out that cutting there is rare, near enough that the fixed-point edge sums of a
// triangle within it stay far from overflowing.
constexpr float kGuardBand = 4096.f;

bool isFinite(const RasterVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A pixel's centre (16x + 8, in sixteenths) is inside an edge when A * (16x + 8) + K >= 0,
// K growing by 16 B each row down. For A != 0 that bounds x by floor(M / 16|A|) with
// M = K + 8A: from below when A > 0, from above when A < 0. The quotient is carried from row
// to row with its remainder, so it stays exact without a division per row.
class EdgeLimit {
 public:
  EdgeLimit(const auto& from, const auto& to, int64_t firstRowCentre) {
    const int64_t a = from.y - to.y, b = to.x - from.x;
    const bool topOrLeft = a > 0 || (a == 0 && b > 0);
    const int64_t k = b * (firstRowCentre - from.y) - a * from.x - (topOrLeft ? 0 : 1);
    if (a == 0) {
      side_ = Side::Level;
      quotient_ = k;
      stepQuotient_ = b * kSubpixels;
      return;
    }
    side_ = a > 0 ? Side::Left : Side::Right;
    divisor_ = std::abs(a) * kSubpixels;
    const int64_t m = k + a * kHalfPixel, step = b * kSubpixels;
    quotient_ = floorDiv(m, divisor_);
    remainder_ = m - quotient_ * divisor_;
    stepQuotient_ = floorDiv(step, divisor_);
    stepRemainder_ = step - stepQuotient_ * divisor_;
  }

  // Narrows [lo, hi] to the pixels of this row inside the edge.
  void limit(int64_t& lo, int64_t& hi) const {
    if (side_ == Side::Left) lo = std::max(lo, -quotient_);
    else if (side_ == Side::Right) hi = std::min(hi, quotient_);
    else if (quotient_ < 0) hi = lo - 1;
  }

  void nextRow() {
    quotient_ += stepQuotient_;
    if (side_ == Side::Level) return;
    remainder_ += stepRemainder_;
    if (remainder_ >= divisor_) {
      remainder_ -= divisor_;
      ++quotient_;
    }
  }

 private:
  enum class Side { Left, Right, Level };
  Side side_;
  int64_t quotient_ = 0, remainder_ = 0, divisor_ = 1, stepQuotient_ = 0, stepRemainder_ = 0;
};

struct ClipVertex {
  float x, y, channel[4];
};

ClipVertex toClip(const RasterVertex& v) {
  return {v.x, v.y, {float(v.colour.r), float(v.colour.g), float(v.colour.b), float(v.colour.a)}};
}

RasterVertex fromClip(const ClipVertex& v) {
  auto byte = [](float c) { return static_cast<Uint8>(std::clamp(c, 0.f, 255.f) + 0.5f); };
  return {v.x, v.y, {byte(v.channel[0]), byte(v.channel[1]), byte(v.channel[2]), byte(v.channel[3])}};
}

// Keeps the part of a convex polygon where axis (0 x, 1 y) * sign <= limit * sign.
int clipPolygon(const ClipVertex* in, int count, ClipVertex* out, int axis, float limit, float sign) {
  auto coord = [axis](const ClipVertex& v) { return axis == 0 ? v.x : v.y; };
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const ClipVertex& p = in[i];
    const ClipVertex& q = in[(i + 1) % count];
    const bool pIn = coord(p) * sign <= limit * sign, qIn = coord(q) * sign <= limit * sign;
    if (pIn) out[n++] = p;
    if (pIn == qIn) continue;
    const float t = (limit - coord(p)) / (coord(q) - coord(p));
    ClipVertex cut;
    cut.x = p.x + (q.x - p.x) * t;
    cut.y = p.y + (q.y - p.y) * t;
    for (int c = 0; c < 4; ++c) cut.channel[c] = p.channel[c] + (q.channel[c] - p.channel[c]) * t;
    out[n++] = cut;
  }
  return n;
}

}  // namespace

Rasteriser::Rasteriser(SDL_Surface* target) : target_(target) {
  if (SDL_MUSTLOCK(target_)) SDL_LockSurface(target_);
  pixels_ = static_cast<Uint8*>(target_->pixels);
  pitch_ = target_->pitch;
  width_ = target_->w;
  height_ = target_->h;
  layout_ = PixelLayout::of(*target_->format).value_or(PixelLayout{});
}

Rasteriser::~Rasteriser() {
  if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
}

bool Rasteriser::canDrawOn(const SDL_Surface* surface) {
  return surface && surface->pixels && surface->format && PixelLayout::of(*surface->format).has_value();
}

void Rasteriser::fillTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  if (!isFinite(a) || !isFinite(b) || !isFinite(c)) return;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const auto [minX, maxX] = std::minmax({a.x, b.x, c.x});
  const auto [minY, maxY] = std::minmax({a.y, b.y, c.y});
  if (maxX < 0.f || maxY < 0.f || minX > w || minY > h) return;
  if (minX >= -kGuardBand && minY >= -kGuardBand && maxX <= w + kGuardBand && maxY <= h + kGuardBand) {
    fillInsideGuardBand(a, b, c);
    return;
  }
  // Cut down to the guard band, then fan: each piece shares its cut edges exactly.
  ClipVertex polygon[8] = {toClip(a), toClip(b), toClip(c)}, scratch[8];
  int n = 3;
  n = clipPolygon(polygon, n, scratch, 0, -kGuardBand, -1.f);
  n = clipPolygon(scratch, n, polygon, 0, w + kGuardBand, 1.f);
  n = clipPolygon(polygon, n, scratch, 1, -kGuardBand, -1.f);
  n = clipPolygon(scratch, n, polygon, 1, h + kGuardBand, 1.f);
  for (int i = 1; i + 1 < n; ++i) fillInsideGuardBand(fromClip(polygon[0]), fromClip(polygon[i]), fromClip(polygon[i + 1]));
}

void Rasteriser::fillInsideGuardBand(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  fillSnapped({snap(a.x), snap(a.y), a.colour}, {snap(b.x), snap(b.y), b.colour}, {snap(c.x), snap(c.y), c.colour});
}

void Rasteriser::fillSnapped(Corner a, Corner b, Corner c) {
  int64_t area = int64_t(b.x - a.x) * (c.y - a.y) - int64_t(c.x - a.x) * (b.y - a.y);
  if (area == 0 || (a.colour.a == 0 && b.colour.a == 0 && c.colour.a == 0)) return;
  if (area < 0) std::swap(b, c);
  const int64_t left = std::max<int64_t>(0, firstCentreFrom(std::min({a.x, b.x, c.x})));
  const int64_t right = std::min<int64_t>(width_, firstCentreFrom(std::max({a.x, b.x, c.x}) + 1)) - 1;
  const int64_t top = std::max<int64_t>(0, firstCentreFrom(std::min({a.y, b.y, c.y})));
  const int64_t bottom = std::min<int64_t>(height_, firstCentreFrom(std::max({a.y, b.y, c.y}) + 1)) - 1;
  if (left > right || top > bottom) return;
  const int64_t firstCentre = top * kSubpixels + kHalfPixel;
  EdgeLimit edges[3] = {EdgeLimit(a, b, firstCentre), EdgeLimit(b, c, firstCentre), EdgeLimit(c, a, firstCentre)};
  const SpanPainter painter(layout_, {a.x, a.y, a.colour}, {b.x, b.y, b.colour}, {c.x, c.y, c.colour});
  for (int64_t y = top; y <= bottom; ++y) {
    int64_t lo = left, hi = right;
    for (EdgeLimit& edge : edges) {
      edge.limit(lo, hi);
      edge.nextRow();
    }
    if (lo <= hi) painter.paint(row(static_cast<int>(y)), static_cast<int>(y), static_cast<int>(lo), static_cast<int>(hi));
  }
}

}  // namespace desktop
