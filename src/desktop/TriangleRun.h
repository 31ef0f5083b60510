#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/Rasteriser.h"

namespace desktop {

// Triangle corners, three a triangle, shared by whoever made them and every display list
// that paints them later.
using CornerStore = std::vector<RasterVertex>;

// A shape's triangles as one camera sees them, painted as one unit and in their order. The
// fingerprint of the corners and the box round them are worked out once, when the run is
// made, so a run kept from frame to frame costs nothing to compare or to place again.
struct TriangleRun {
  std::shared_ptr<const CornerStore> store;
  uint32_t first = 0, count = 0;  // corners of the store
  uint64_t fingerprint = 0;
  // Round every corner of the triangles that can paint anything; min above max when none can.
  float minX = 1.f, minY = 1.f, maxX = 0.f, maxY = 0.f;

  // Corners store[first, first + count), measured as they stand now.
  static TriangleRun measure(std::shared_ptr<const CornerStore> store, uint32_t first, uint32_t count);
  const RasterVertex* begin() const { return store->data() + first; }
  const RasterVertex* end() const { return begin() + count; }
  bool empty() const { return minX > maxX || minY > maxY; }
};

// Whether a triangle paints nothing at all: a corner that is no number or infinitely far, or
// every corner wholly see-through.
bool paintsNothing(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);

}  // namespace desktop
