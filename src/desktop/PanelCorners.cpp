/*
 * Builds the triangles of a panel's four rounded corners, either afresh with make or through a
 * cache keyed by rectangle, radius and colour, which calls make only when the key is not held.
 */
#include "desktop/PanelCorners.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "desktop/DisplayList.h"
#include "desktop/MaskLayer.h"

namespace desktop {

// A radius of 45 gives 15 triangles; 12 would give 4 and is raised to 6, and 90 would give 30 and
// is lowered to 24.
int PanelCorners::steps(float radius) { return std::clamp(static_cast<int>(radius / 3.f), 6, 24); }

CornerStore PanelCorners::make(const SDL_FRect& r, float radius, SDL_Color c) {
  // The order matters: corner k is swept from k to k + 1 quarter turns, which with y pointing down
  // faces outwards only for this sequence.
  const SDL_FPoint corners[4] = {{r.x + r.w - radius, r.y + r.h - radius},
                                 {r.x + radius, r.y + r.h - radius},
                                 {r.x + radius, r.y + radius},
                                 {r.x + r.w - radius, r.y + radius}};
  const int count = steps(radius);
  CornerStore store;
  store.reserve(static_cast<size_t>(4 * count * 3));
  for (int k = 0; k < 4; ++k) {
    const RasterVertex centre{corners[k].x, corners[k].y, c};
    auto rim = [&](int s) {
      const float a = (static_cast<float>(k) + static_cast<float>(s) / static_cast<float>(count)) * std::numbers::pi_v<float> * 0.5f;
      return RasterVertex{corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a), c};
    };
    for (int s = 0; s < count; ++s) {
      store.push_back(centre);
      store.push_back(rim(s));
      // The next triangle starts from the same rim point, worked out the same way, so no gap opens
      // between them.
      store.push_back(rim(s + 1));
    }
  }
  return store;
}

std::shared_ptr<const TriangleRun> PanelCorners::kept(const SDL_FRect& r, float radius, SDL_Color c) {
  // A key that is no number would not compare with itself.
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h) || !std::isfinite(radius))
    return nullptr;
  // Packed into one integer because SDL_Color has no ordering for the key to compare by.
  const uint32_t colour = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
  return runs_.get(std::make_tuple(r.x, r.y, r.w, r.h, radius, colour), [&] {
    auto store = std::make_shared<const CornerStore>(make(r, radius, c));
    const auto count = static_cast<uint32_t>(store->size());
    constexpr uint64_t kPanelCorners = 0x50414E454Cull;
    // Corners made again after being dropped from the cache get a new number.
    return std::make_shared<const TriangleRun>(TriangleRun::measure(store, 0, count, fingerprint::mix(kPanelCorners, newLayerNumber())));
  });
}

}  // namespace desktop
