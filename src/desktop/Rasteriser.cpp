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

constexpr float kGuardBand = Rasteriser::kGuardBand;

// Whether lanes 0 and 2 (the x lanes) or lanes 1 and 3 (the y lanes) are both set.
bool wholeAxis(unsigned lanes) { return (lanes & 0x5u) == 0x5u || (lanes & 0xAu) == 0xAu; }

// Whether both pairs of positions (x, y, x, y) lie inside the guard band round a surface of
// the size given; never for a position at no number.
bool insideGuardBand(FourFloats first, FourFloats second, int width, int height) {
  const FourFloats low = FourFloats{} - kGuardBand;
  const float right = static_cast<float>(width) + kGuardBand, bottom = static_cast<float>(height) + kGuardBand;
  const FourFloats high{right, bottom, right, bottom};
  return laneSigns((first >= low) & (first <= high) & (second >= low) & (second <= high)) == 0xFu;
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

// Where a row's lanes of four pixels lie: side by side from the box's left, or moved left as far
// as the drawing area's right requires. False when the drawing area is narrower than the lanes.
// (Lanes that overlap would each read what the one before has just stored, which waits.)
template <int Groups>
bool placeLanes(const PixelBox& box, int64_t areaLeft, int64_t areaRight, int64_t (&columns)[Groups]) {
  const int64_t first = std::min(box.left, areaRight + 1 - 4 * Groups);
  for (int g = 0; g < Groups; ++g) columns[g] = first + 4 * g;
  return first >= areaLeft;
}

}  // namespace

template <int Groups>
bool Rasteriser::shadeLanes(const Corner& a, const Corner& b, const Corner& c, const PixelBox& box, const SpanPainter& painter) {
  int64_t columns[Groups];
  if (!placeLanes(box, left_, right_ - 1, columns)) return false;
  const SpanPainter::ShadedLanes<Groups> lanes(painter, columns);
  coverByPlacedLanes(a, b, c, box, columns, [&](int64_t y, const FourInts(&inside)[Groups]) __attribute__((always_inline)) {
    lanes.paint(row(static_cast<int>(y)), static_cast<int>(y), inside);
  });
  return true;
}

bool Rasteriser::shadeInLanes(const Corner& a, const Corner& b, const Corner& c, const CornerBounds& corners, const PixelBox& box,
                              const SpanPainter& painter) {
  switch (paintedLaneGroups(box, corners)) {
    case 1: return shadeLanes<1>(a, b, c, box, painter);
    case 2: return shadeLanes<2>(a, b, c, box, painter);
    case 3: return shadeLanes<3>(a, b, c, box, painter);
    case 4: return shadeLanes<4>(a, b, c, box, painter);
    default: return false;
  }
}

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
  const CornerBounds corners = CornerBounds::of(a, b, c);
  const PixelBox box = boxWithin(corners, {left_, top_, right_ - 1, bottom_ - 1});
  if (box.left > box.right || box.top > box.bottom) return;
  SpanPainter painter(layout_, a, b, c, corners);
  if (painter.shadesLanes() && shadeInLanes(a, b, c, corners, box, painter)) return;
  painter.expectRunsWithin(static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right),
                           static_cast<int>(box.bottom));
  auto cover = [&](auto paintRun) {
    coverTriangle(a, b, c, corners, box, [&](int64_t y, int64_t lo, int64_t hi) {
      paintRun(row(static_cast<int>(y)), static_cast<int>(y), static_cast<int>(lo), static_cast<int>(hi));
    });
  };
  // Each run painted in the loop over the rows, not called: a call a row would cost more than
  // most runs' pixels.
#define WOBBLET_RUN(...) [&](Uint32* pixels, [[maybe_unused]] int y, int lo, int hi) __attribute__((always_inline)) { __VA_ARGS__; }
  if (painter.flat() && painter.opaque()) cover(WOBBLET_RUN(painter.fillFlat(pixels, lo, hi)));
  else if (painter.flat()) cover(WOBBLET_RUN(painter.blendFlat(pixels, lo, hi)));
  else if (painter.opaque()) cover(WOBBLET_RUN(painter.paintShaded<false>(pixels, y, lo, hi)));
  else cover(WOBBLET_RUN(painter.paintShaded<true>(pixels, y, lo, hi)));
#undef WOBBLET_RUN
}

void Rasteriser::fillTriangles(const RasterVertex* corners, size_t count) {
  if (list_) {
    for (size_t i = 0; i + 3 <= count; i += 3) list_->triangle(drawingArea(), corners[i], corners[i + 1], corners[i + 2]);
    return;
  }
  // A pixel's slack round the drawing area: what is wholly beyond it covers no centre inside.
  const float left = static_cast<float>(left_) - 1.f, right = static_cast<float>(right_) + 1.f;
  const float top = static_cast<float>(top_) - 1.f, bottom = static_cast<float>(bottom_) + 1.f;
  const FourFloats low{left, top, left, top}, high{right, bottom, right, bottom};
  for (size_t i = 0; i + 3 <= count; i += 3) {
    const RasterVertex* t = corners + i;
    // Lanes (x, y) of the first two corners, each beside the third's: a triangle lies wholly
    // to one side when both x lanes, or both y lanes, are beyond that side.
    const FourFloats ab{t[0].x, t[0].y, t[1].x, t[1].y}, cc{t[2].x, t[2].y, t[2].x, t[2].y};
    const unsigned before = laneSigns((ab < low) & (cc < low)), after = laneSigns((ab > high) & (cc > high));
    if (wholeAxis(before) || wholeAxis(after)) continue;
    // As fillTriangle draws it, without its calls and copies for the common triangle.
    if (insideGuardBand(ab, cc, width_, height_)) {
      const FourInts snappedAB = snapFour(ab), snappedCC = snapFour(cc);
      fillSnapped({snappedAB[0], snappedAB[1], t[0].colour}, {snappedAB[2], snappedAB[3], t[1].colour},
                  {snappedCC[0], snappedCC[1], t[2].colour});
    } else {
      fillTriangle(t[0], t[1], t[2]);
    }
  }
}

}  // namespace desktop
