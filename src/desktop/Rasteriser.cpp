#include "desktop/Rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "desktop/DisplayList.h"
#include "desktop/RasterCoverage.h"
#include "desktop/RasterMath.h"
#include "desktop/RasterSpans.h"

namespace desktop {

namespace {

using namespace raster;
using Corner = SnappedCorner;

// Far enough out that cutting there is rare, near enough that the fixed-point edge sums of a
// triangle within it stay far from overflowing.
constexpr float kGuardBand = 4096.f;

// Whether both pairs of positions (x, y, x, y) lie inside the guard band round a surface of
// the size given; never for a position at no number.
bool insideGuardBand(FourFloats first, FourFloats second, int width, int height) {
  const FourFloats low = FourFloats{} - kGuardBand;
  const float right = static_cast<float>(width) + kGuardBand, bottom = static_cast<float>(height) + kGuardBand;
  const FourFloats high{right, bottom, right, bottom};
  const FourInts inside = (first >= low) & (first <= high) & (second >= low) & (second <= high);
  uint64_t halves[2];
  std::memcpy(halves, &inside, sizeof halves);
  return (halves[0] & halves[1]) == ~uint64_t{0};
}

bool isFinite(const RasterVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// In double precision: corners may lie anywhere a float reaches, and the difference of two
// such would overflow a float and turn the cut into NaN.
struct ClipVertex {
  double x, y, channel[4];
};

ClipVertex toClip(const RasterVertex& v) {
  return {v.x, v.y, {double(v.colour.r), double(v.colour.g), double(v.colour.b), double(v.colour.a)}};
}

RasterVertex fromClip(const ClipVertex& v) {
  auto byte = [](double c) { return static_cast<Uint8>(std::clamp(c, 0.0, 255.0) + 0.5); };
  // Cut down to the guard band, so well inside a float.
  return {static_cast<float>(v.x), static_cast<float>(v.y),
          {byte(v.channel[0]), byte(v.channel[1]), byte(v.channel[2]), byte(v.channel[3])}};
}

// Keeps the part of a convex polygon where axis (0 x, 1 y) * sign <= limit * sign.
int clipPolygon(const ClipVertex* in, int count, ClipVertex* out, int axis, double limit, double sign) {
  auto coord = [axis](const ClipVertex& v) { return axis == 0 ? v.x : v.y; };
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const ClipVertex& p = in[i];
    const ClipVertex& q = in[(i + 1) % count];
    const bool pIn = coord(p) * sign <= limit * sign, qIn = coord(q) * sign <= limit * sign;
    if (pIn) out[n++] = p;
    if (pIn == qIn) continue;
    const double t = (limit - coord(p)) / (coord(q) - coord(p));
    ClipVertex cut;
    cut.x = p.x + (q.x - p.x) * t;
    cut.y = p.y + (q.y - p.y) * t;
    for (int c = 0; c < 4; ++c) cut.channel[c] = p.channel[c] + (q.channel[c] - p.channel[c]) * t;
    out[n++] = cut;
  }
  return n;
}

}  // namespace

Rasteriser::Rasteriser(SDL_Surface* target) : target_(target), locked_(SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0) {
  pixels_ = static_cast<Uint8*>(target_->pixels);
  pitch_ = target_->pitch;
  width_ = pixels_ ? target_->w : 0;
  height_ = pixels_ ? target_->h : 0;
  top_ = 0;
  bottom_ = height_;
  left_ = 0;
  right_ = width_;
  layout_ = PixelLayout::of(*target_->format).value_or(PixelLayout{});
}

Rasteriser::Rasteriser(SDL_Surface* target, DisplayList& into) : target_(target), pixels_(nullptr), locked_(false), list_(&into) {
  pitch_ = target_->pitch;
  width_ = target_->w;
  height_ = target_->h;
  top_ = 0;
  bottom_ = height_;
  left_ = 0;
  right_ = width_;
  layout_ = PixelLayout::of(*target_->format).value_or(PixelLayout{});
}

void Rasteriser::readBack(const SDL_Rect& area, uint64_t key, std::function<void(Rasteriser&)> step) {
  if (list_) list_->readBack(drawingArea(), area, key, std::move(step));
  else step(*this);
}

Rasteriser::Rasteriser(const Rasteriser& whole, int top, int bottom)
    : target_(whole.target_),
      pixels_(whole.pixels_),
      pitch_(whole.pitch_),
      width_(whole.width_),
      height_(whole.height_),
      top_(std::clamp(top, whole.top_, whole.bottom_)),
      bottom_(std::clamp(bottom, top_, whole.bottom_)),
      left_(whole.left_),
      right_(whole.right_),
      locked_(false),
      layout_(whole.layout_),
      list_(whole.list_) {}

Rasteriser::Rasteriser(const Rasteriser& whole, const SDL_Rect& clip)
    : target_(whole.target_),
      pixels_(whole.pixels_),
      pitch_(whole.pitch_),
      width_(whole.width_),
      height_(whole.height_),
      top_(std::clamp(clip.y, whole.top_, whole.bottom_)),
      bottom_(std::clamp(clip.y + clip.h, top_, whole.bottom_)),
      left_(std::clamp(clip.x, whole.left_, whole.right_)),
      right_(std::clamp(clip.x + clip.w, left_, whole.right_)),
      locked_(false),
      layout_(whole.layout_),
      list_(whole.list_) {}

Rasteriser::~Rasteriser() {
  if (locked_) SDL_UnlockSurface(target_);
}

bool Rasteriser::canDrawOn(const SDL_Surface* surface) {
  return surface && surface->format && PixelLayout::of(*surface->format).has_value();
}

void Rasteriser::fillTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  if (list_) {
    list_->triangle(drawingArea(), a, b, c);
    return;
  }
  // Nearly every triangle: nothing to test first, as what lies beside the drawing area leaves
  // the box of pixels to cover empty.
  if (insideGuardBand(FourFloats{a.x, a.y, b.x, b.y}, FourFloats{c.x, c.y, c.x, c.y}, width_, height_)) {
    fillInsideGuardBand(a, b, c);
    return;
  }
  if (!isFinite(a) || !isFinite(b) || !isFinite(c)) return;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const auto [minX, maxX] = std::minmax({a.x, b.x, c.x});
  const auto [minY, maxY] = std::minmax({a.y, b.y, c.y});
  if (maxX < 0.f || maxY < 0.f || minX > w || minY > h) return;
  // Cut down to the guard band, then fan: each piece shares its cut edges exactly.
  ClipVertex polygon[8] = {toClip(a), toClip(b), toClip(c)}, scratch[8];
  int n = 3;
  n = clipPolygon(polygon, n, scratch, 0, -kGuardBand, -1.0);
  n = clipPolygon(scratch, n, polygon, 0, w + kGuardBand, 1.0);
  n = clipPolygon(polygon, n, scratch, 1, -kGuardBand, -1.0);
  n = clipPolygon(scratch, n, polygon, 1, h + kGuardBand, 1.0);
  for (int i = 1; i + 1 < n; ++i) fillInsideGuardBand(fromClip(polygon[0]), fromClip(polygon[i]), fromClip(polygon[i + 1]));
}

void Rasteriser::fillInsideGuardBand(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  const FourInts ab = snapFour(FourFloats{a.x, a.y, b.x, b.y}), cc = snapFour(FourFloats{c.x, c.y, c.x, c.y});
  fillSnapped({ab[0], ab[1], a.colour}, {ab[2], ab[3], b.colour}, {cc[0], cc[1], c.colour});
}

void Rasteriser::fillSnapped(const Corner& a, Corner b, Corner c) {
  const int64_t area = doubledArea(a, b, c);
  if (area == 0 || (a.colour.a == 0 && b.colour.a == 0 && c.colour.a == 0)) return;
  if (area < 0) std::swap(b, c);  // inside is now on the positive side of every edge
  const PixelBox box = boxWithin(a, b, c, {left_, top_, right_ - 1, bottom_ - 1});
  if (box.left > box.right || box.top > box.bottom) return;
  const SpanPainter painter(layout_, a, b, c);
  auto cover = [&](auto paintRun) {
    coverTriangle(a, b, c, box, [&](int64_t y, int64_t lo, int64_t hi) {
      paintRun(row(static_cast<int>(y)), static_cast<int>(y), static_cast<int>(lo), static_cast<int>(hi));
    });
  };
  if (painter.flat() && painter.opaque()) cover([&](Uint32* pixels, int, int lo, int hi) { painter.fillFlat(pixels, lo, hi); });
  else if (painter.flat()) cover([&](Uint32* pixels, int, int lo, int hi) { painter.blendFlat(pixels, lo, hi); });
  else if (painter.opaque()) cover([&](Uint32* pixels, int y, int lo, int hi) { painter.paintShaded<false>(pixels, y, lo, hi); });
  else cover([&](Uint32* pixels, int y, int lo, int hi) { painter.paintShaded<true>(pixels, y, lo, hi); });
}

void Rasteriser::fillTriangles(const RasterVertex* corners, size_t count) {
  if (list_) {
    for (size_t i = 0; i + 3 <= count; i += 3) list_->triangle(drawingArea(), corners[i], corners[i + 1], corners[i + 2]);
    return;
  }
  // A pixel's slack round the drawing area: what is wholly beyond it covers no centre inside.
  const float left = static_cast<float>(left_) - 1.f, right = static_cast<float>(right_) + 1.f;
  const float top = static_cast<float>(top_) - 1.f, bottom = static_cast<float>(bottom_) + 1.f;
  for (size_t i = 0; i + 3 <= count; i += 3) {
    const RasterVertex* t = corners + i;
    if ((t[0].y < top && t[1].y < top && t[2].y < top) || (t[0].y > bottom && t[1].y > bottom && t[2].y > bottom)) continue;
    if ((t[0].x < left && t[1].x < left && t[2].x < left) || (t[0].x > right && t[1].x > right && t[2].x > right)) continue;
    fillTriangle(t[0], t[1], t[2]);
  }
}

}  // namespace desktop
