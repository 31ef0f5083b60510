/*
 * Draws the blurred shadow of a rounded rectangle into a coverage mask and cuts that mask into
 * bands round a hole. pieces() ties the steps together: for a size not in its cache it runs
 * make(), then cut(), and wraps each band in a mask layer. Both steps take the same hole in mask
 * pixels, so what make() leaves empty is what cut() leaves out.
 */
#include "desktop/SoftShadow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {

namespace {

// Distance from a point to a rounded rectangle's edge: negative inside.
float shadowEdgeDistance(float x, float y, float halfWidth, float halfHeight, float radius) {
  // Measured from the centre of the corner's circle. With half sizes 50 and 30 and radius 10, the
  // point (47, 0) gives qx 7 and qy -20, so the result is 7 + 0 - 10 = -3, three pixels inside.
  const float qx = std::abs(x) - (halfWidth - radius), qy = std::abs(y) - (halfHeight - radius);
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

}  // namespace

AlphaMask SoftShadow::make(int width, int height, int radius, int soft, Hole hole) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // At least 1, as sigma is worked out from it and divided by below.
  soft = std::max(soft, 1);
  const int w = width + 2 * soft, h = height + 2 * soft;
  AlphaMask mask{w, h, std::vector<Uint8>(static_cast<size_t>(w) * static_cast<size_t>(h))};
  const float halfWidth = static_cast<float>(width) * 0.5f, halfHeight = static_cast<float>(height) * 0.5f;
  const float r = std::clamp(static_cast<float>(radius), 0.f, std::min(halfWidth, halfHeight));
  // A blurred edge: full inside, half on the edge, nothing `soft` pixels out.
  const float sigma = static_cast<float>(soft) * 0.4f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The mask starts out all zero, so a skipped pixel is an empty one.
      if (x >= hole.x && x < hole.x + hole.w && y >= hole.y && y < hole.y + hole.h) continue;
      const float px = static_cast<float>(x) + 0.5f - static_cast<float>(w) * 0.5f;
      const float py = static_cast<float>(y) + 0.5f - static_cast<float>(h) * 0.5f;
      const float d = shadowEdgeDistance(px, py, halfWidth, halfHeight, r);
      if (d > static_cast<float>(soft)) continue;
      // `soft` is 2.5 sigma, where the curve is down to about 0.006, so cutting it off there
      // leaves no visible step.
      const float alpha = d < -static_cast<float>(soft) ? 1.f : 0.5f * std::erfc(d / (sigma * std::numbers::sqrt2_v<float>));
      mask.coverage[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          static_cast<Uint8>(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f);
    }
  return mask;
}

std::vector<SoftShadow::Piece> SoftShadow::cut(const AlphaMask& whole, Hole hole) {
  const int w = whole.width, h = whole.height;
  // The far edges are clamped to no less than the near ones, so a hole partly or wholly outside
  // the mask never gives a band of negative size.
  const int top = std::clamp(hole.y, 0, h), bottom = std::clamp(hole.y + hole.h, top, h);
  const int left = std::clamp(hole.x, 0, w), right = std::clamp(hole.x + hole.w, left, w);
  if (hole.w <= 0 || hole.h <= 0 || top == bottom || left == right) return {{0, 0, whole}};
  auto part = [&](int x0, int y0, int x1, int y1) {
    Piece p{x0, y0, AlphaMask{x1 - x0, y1 - y0, {}}};
    p.mask.coverage.reserve(static_cast<size_t>(p.mask.width) * static_cast<size_t>(p.mask.height));
    for (int y = y0; y < y1; ++y) {
      const auto row = whole.coverage.begin() + static_cast<ptrdiff_t>(y) * w;
      p.mask.coverage.insert(p.mask.coverage.end(), row + x0, row + x1);
    }
    return p;
  };
  std::vector<Piece> out;
  // The top and bottom bands take the full width, the side bands only the hole's rows, so no pixel
  // lies in two bands and is blended twice.
  for (Piece p : {part(0, 0, w, top), part(0, bottom, w, h), part(0, top, left, bottom), part(right, top, w, bottom)})
    if (p.mask.width > 0 && p.mask.height > 0) out.push_back(std::move(p));
  return out;
}

std::shared_ptr<const SoftShadow::Layers> SoftShadow::pieces(int width, int height, int radius, int soft, Hole hole) {
  return pieces_.get(std::make_tuple(width, height, radius, soft, hole), [&] {
    auto layers = std::make_shared<Layers>();
    for (Piece& piece : cut(make(width, height, radius, soft, hole), hole))
      layers->push_back({piece.x, piece.y, MaskLayer::make(std::move(piece.mask))});
    return std::shared_ptr<const Layers>(std::move(layers));
  });
}

}  // namespace desktop
