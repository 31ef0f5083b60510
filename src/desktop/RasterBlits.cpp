// The rasteriser's rectangles: clears, panels, glyphs and pictures.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "desktop/DisplayList.h"
#include "desktop/RasterMath.h"
#include "desktop/RasterSpans.h"
#include "desktop/Rasteriser.h"

namespace desktop {

namespace {

bool rowIsOpaque(const Uint32* pixels, size_t count) {
  Uint32 all = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) all &= pixels[i];
  return (all >> 24) == 0xFF;
}

struct PixelRange {
  int first, end;  // end is one past the last
};

// The pixels whose centres lie in [from, from + size), snapped as triangle corners are, so a
// rectangle and a triangle sharing an edge meet without a gap or an overlap.
PixelRange centresWithin(float from, float size, int low, int high) {
  const int64_t first = raster::firstCentreFrom(raster::snap(from));
  const int64_t end = raster::firstCentreFrom(raster::snap(from + size));
  return {static_cast<int>(std::clamp<int64_t>(first, low, high)), static_cast<int>(std::clamp<int64_t>(end, low, high))};
}

// The picture's pixel a point `at` pixels into it falls on, for any at, kept inside the
// picture before it becomes an int.
int pictureIndex(float at, int size) {
  if (!(at > 0.f)) return 0;  // NaN too
  return at >= static_cast<float>(size - 1) ? size - 1 : static_cast<int>(at);
}

}  // namespace

void Rasteriser::clear(SDL_Color colour) {
  if (list_) {
    list_->clear(drawingArea(), colour);
    return;
  }
  const Uint32 packed = layout_.pack(colour);
  if (left_ != 0 || right_ != width_) {
    for (int y = top_; y < bottom_; ++y) raster::fillPixels(row(y) + left_, static_cast<size_t>(right_ - left_), packed);
    return;
  }
  if (pitch_ == width_ * 4) {
    raster::fillPixels(row(top_), static_cast<size_t>(width_) * static_cast<size_t>(bottom_ - top_), packed);
    return;
  }
  for (int y = top_; y < bottom_; ++y) raster::fillPixels(row(y), static_cast<size_t>(width_), packed);
}

void Rasteriser::fillRect(const SDL_FRect& rect, SDL_Color colour) {
  if (list_) {
    list_->rect(drawingArea(), rect, colour);
    return;
  }
  if (colour.a == 0 || !std::isfinite(rect.x + rect.y + rect.w + rect.h)) return;
  const PixelRange xs = centresWithin(rect.x, rect.w, left_, right_), ys = centresWithin(rect.y, rect.h, top_, bottom_);
  if (xs.end <= xs.first) return;
  const Uint32 packed = layout_.pack(colour), weight = blendWeight(colour.a);
  const int count = xs.end - xs.first;
  if (weight >= 256) {
    for (int y = ys.first; y < ys.end; ++y) raster::fillPixels(row(y) + xs.first, static_cast<size_t>(count), packed);
    return;
  }
  const raster::OneColourBlend blend(packed, weight);  // set up once for all the rows
  for (int y = ys.first; y < ys.end; ++y) blend.over(row(y) + xs.first, count);
}

void Rasteriser::blendMask(const AlphaMask& mask, int x, int y, SDL_Color colour) {
  if (list_) {
    list_->mask(drawingArea(), mask, x, y, colour);
    return;
  }
  if (colour.a == 0) return;
  const int x0 = std::max(left_, x), x1 = std::min(right_, x + mask.width);
  const int y0 = std::max(top_, y), y1 = std::min(bottom_, y + mask.height);
  const Uint32 packed = layout_.pack(colour);
  Uint16 weights[256];
  for (Uint32 c = 0; c < 256; ++c) weights[c] = static_cast<Uint16>(blendWeight(c * colour.a / 255));
  for (int py = y0; py < y1; ++py) {
    Uint32* out = row(py);
    const Uint8* coverage = mask.coverage.data() + static_cast<size_t>(py - y) * static_cast<size_t>(mask.width);
    for (int px = x0; px < x1; ++px)
      if (const Uint32 weight = weights[coverage[px - x]]) out[px] = blendPixel(out[px], packed, weight);
  }
}

void Rasteriser::blitImage(SDL_Surface* image, const SDL_FRect& to, SDL_Color tint) {
  if (list_) {
    list_->image(drawingArea(), image, to, tint);
    return;
  }
  if (!image || image->format->format != SDL_PIXELFORMAT_ARGB8888 || tint.a == 0 || !(to.w > 0.f) || !(to.h > 0.f)) return;
  if (!std::isfinite(to.x + to.y + to.w + to.h)) return;
  const PixelRange xs = centresWithin(to.x, to.w, left_, right_), ys = centresWithin(to.y, to.h, top_, bottom_);
  if (SDL_MUSTLOCK(image)) SDL_LockSurface(image);
  const float u = static_cast<float>(image->w) / to.w, v = static_cast<float>(image->h) / to.h;
  // The source column of each drawn column, worked out once rather than once a row.
  std::vector<int> columns(static_cast<size_t>(std::max(0, xs.end - xs.first)));
  for (int px = xs.first; px < xs.end; ++px)
    columns[static_cast<size_t>(px - xs.first)] = pictureIndex((static_cast<float>(px) + 0.5f - to.x) * u, image->w);
  // An untinted opaque pixel replaces what is there: a clip's whole picture is such pixels.
  const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  // Drawn pixel for pixel onto a surface of the picture's own layout, an opaque row is a copy.
  const bool oneToOne = !columns.empty() && columns.back() - columns.front() + 1 == static_cast<int>(columns.size()) &&
                        layout_.redShift == 16 && layout_.greenShift == 8 && layout_.blueShift == 0;
  for (int py = ys.first; py < ys.end; ++py) {
    const int sy = pictureIndex((static_cast<float>(py) + 0.5f - to.y) * v, image->h);
    const auto* source = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) + sy * image->pitch);
    Uint32* out = row(py);
    if (untinted && oneToOne && rowIsOpaque(source + columns.front(), columns.size())) {
      std::memcpy(out + xs.first, source + columns.front(), columns.size() * sizeof(Uint32));
      continue;
    }
    for (int px = xs.first; px < xs.end; ++px) {
      const Uint32 s = source[columns[static_cast<size_t>(px - xs.first)]];
      if (untinted && (s >> 24) == 0xFF) {
        out[px] = layout_.pack((s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF);
        continue;
      }
      const Uint32 alpha = (s >> 24) * tint.a / 255;
      if (alpha == 0) continue;
      const Uint32 r = ((s >> 16) & 0xFF) * tint.r / 255, g = ((s >> 8) & 0xFF) * tint.g / 255, b = (s & 0xFF) * tint.b / 255;
      out[px] = blendPixel(out[px], layout_.pack(r, g, b), blendWeight(alpha));
    }
  }
  if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
}

}  // namespace desktop
