#include "desktop/GroundShadow.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "desktop/DisplayList.h"
#include "desktop/ShapeProjector.h"

namespace desktop {

namespace {

using RimWays = std::array<glm::vec2, KeptShadow::kSegments + 1>;
using Rim = std::array<ViewVertex, KeptShadow::kSegments + 1>;

// The directions from a shadow's middle to the corners of its rim, cos and sin, worked out
// once. The last is a full turn round as worked out, which is not quite the first.
const RimWays& rimWays() {
  static const RimWays ways = [] {
    RimWays w;
    for (size_t i = 0; i < w.size(); ++i) {
      const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(KeptShadow::kSegments);
      w[i] = {std::cos(a), std::sin(a)};
    }
    return w;
  }();
  return ways;
}

// A shadow wholly in front of the eye as a fan from its middle: each corner is put on the
// screen once, giving what cutting each triangle at the near plane gives.
size_t fanInFront(const ViewVertex& centre, const Rim& rim, const CameraView& view, CornerStore& out) {
  const SDL_Color colour = toPixelColour(centre.colour);
  const glm::vec2 middle = view.viewToPixel(centre.view);
  std::array<glm::vec2, KeptShadow::kSegments + 1> pixels;
  for (size_t i = 0; i < rim.size(); ++i) pixels[i] = view.viewToPixel(rim[i].view);
  std::array<RasterVertex, 3 * KeptShadow::kSegments> fan;  // written once, not cleared first
  RasterVertex* corner = fan.data();
  for (size_t i = 0; i < KeptShadow::kSegments; ++i) {
    *corner++ = {middle.x, middle.y, colour};
    *corner++ = {pixels[i].x, pixels[i].y, colour};
    *corner++ = {pixels[i + 1].x, pixels[i + 1].y, colour};
  }
  out.assign(fan.begin(), fan.end());
  return KeptShadow::kSegments;
}

}  // namespace

bool KeptShadow::holds(const ShadowCaster& by, float top, const CameraView& seen) const {
  static_assert(sizeof(ShadowCaster) == 4 * sizeof(float), "a caster is compared as plain bytes");
  return store && std::memcmp(&caster, &by, sizeof by) == 0 && std::memcmp(&groundTop, &top, sizeof top) == 0 &&
         view == seen;
}

CornerStore& KeptShadow::refill() {
  run = {};
  return refillStore(store);
}

uint64_t KeptShadow::fingerprint() const {
  // Everything that decides the corners as one block of plain numbers.
  struct Numbers {
    ShadowCaster caster;
    float groundTop, strength;
    CameraView view;
  };
  static_assert(sizeof(Numbers) == (6 + 17) * 4, "the numbers lie side by side, with no gaps");
  const Numbers numbers{caster, groundTop, strength, view};
  return fingerprint::bytes(0x5348414457ull, &numbers, sizeof numbers);
}

void KeptShadow::make(const ShadowCaster& by, float top, float strong, const CameraView& seen) {
  CornerStore& out = refill();
  const float height = by.position.y - top;
  const glm::vec4 colour(0.15f, 0.1f, 0.2f, 0.22f * strong);
  const glm::vec3 middle(by.position.x, top + 0.003f, by.position.z);
  const float radius = by.radius * (1.f + 0.25f * height);
  const ViewVertex centre{seen.toView(middle), colour};
  Rim rim;
  bool inFront = centre.view.z >= seen.nearClip;
  for (size_t i = 0; i < rim.size(); ++i) {
    const glm::vec2 way = rimWays()[i];
    rim[i] = {seen.toView(middle + radius * glm::vec3(way.x, 0.f, way.y)), colour};
    inFront = inFront && rim[i].view.z >= seen.nearClip;
  }
  triangles = 0;
  if (inFront) triangles = fanInFront(centre, rim, seen, out);
  else
    for (size_t i = 0; i < kSegments; ++i) triangles += static_cast<size_t>(projectClipped(centre, rim[i], rim[i + 1], seen, out));
  caster = by;
  groundTop = top;
  strength = strong;
  view = seen;
  run = TriangleRun::measure(store, 0, static_cast<uint32_t>(out.size()), fingerprint());
  depth = centre.view.z;
}

}  // namespace desktop
