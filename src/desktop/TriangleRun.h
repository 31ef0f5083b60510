#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/Rasteriser.h"

namespace desktop {

// Triangle corners, three a triangle, shared by whoever made them and every display list
// that paints them later.
using CornerStore = std::vector<RasterVertex>;

// The store emptied, to be filled again: a fresh one while a display list still holds the old,
// whose corners must stay as they were until it is done with them.
inline CornerStore& refillStore(std::shared_ptr<CornerStore>& store) {
  if (!store || store.use_count() > 1) store = std::make_shared<CornerStore>();
  store->clear();
  return *store;
}

// A shape's triangles as one camera sees them, painted as one unit and in their order. The
// fingerprint of the corners and the box round them are worked out once, when the run is
// made, so a run kept from frame to frame costs nothing to compare or to place again.
struct TriangleRun {
  std::shared_ptr<const CornerStore> store;
  uint32_t first = 0, count = 0;  // corners of the store
  uint64_t fingerprint = 0;
  // Round the corners of every triangle that may paint anything; min above max when none
  // can. It may be larger than needed, never smaller.
  float minX = 1.f, minY = 1.f, maxX = 0.f, maxY = 0.f;

  // Corners store[first, first + count), measured as they stand now.
  static TriangleRun measure(std::shared_ptr<const CornerStore> store, uint32_t first, uint32_t count);
  // The same, told apart by a fingerprint of everything that decided the corners instead of
  // the corners themselves.
  static TriangleRun measure(std::shared_ptr<const CornerStore> store, uint32_t first, uint32_t count, uint64_t fingerprint);
  const RasterVertex* begin() const { return store->data() + first; }
  const RasterVertex* end() const { return begin() + count; }
  bool empty() const { return minX > maxX || minY > maxY; }
};

}  // namespace desktop
