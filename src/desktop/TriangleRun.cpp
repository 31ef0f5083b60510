#include "desktop/TriangleRun.h"

#include <algorithm>
#include <cmath>

#include "desktop/DisplayList.h"
#include "desktop/RasterMath.h"

namespace desktop {

TriangleRun TriangleRun::measure(std::shared_ptr<const CornerStore> store, uint32_t first, uint32_t count) {
  const uint32_t whole = count - count % 3;
  const uint64_t print = fingerprint::bytes(0x5851F42D4C957F2Dull, store->data() + first, sizeof(RasterVertex) * whole);
  return measure(std::move(store), first, count, print);
}

TriangleRun TriangleRun::measure(std::shared_ptr<const CornerStore> store, uint32_t first, uint32_t count, uint64_t print) {
  TriangleRun run;
  run.first = first;
  run.count = count - count % 3;
  run.fingerprint = print;
  // A corner that is no number is passed over by min and max; one infinitely far widens the
  // box to the whole picture, which paints nothing wrong. The box is kept as the least of
  // x, y, -x and -y side by side, and each of a triangle's three corners has its own, so the
  // comparisons do not wait on each other.
  using BoxLanes = raster::FourFloats;
  BoxLanes least[3];
  for (BoxLanes& box : least) box = BoxLanes{} + INFINITY;
  const RasterVertex* corners = store->data() + first;
  for (uint32_t t = 0; t < run.count; t += 3) {
    const RasterVertex* c = corners + t;
    if (c[0].colour.a == 0 && c[1].colour.a == 0 && c[2].colour.a == 0) continue;
    for (int k = 0; k < 3; ++k) {
      const BoxLanes at{c[k].x, c[k].y, -c[k].x, -c[k].y};
      least[k] = at < least[k] ? at : least[k];
    }
  }
  const BoxLanes box01 = least[1] < least[0] ? least[1] : least[0];
  const BoxLanes box = least[2] < box01 ? least[2] : box01;
  const float minX = box[0], minY = box[1], maxX = -box[2], maxY = -box[3];
  if (minX <= maxX && minY <= maxY) {
    run.minX = minX;
    run.minY = minY;
    run.maxX = maxX;
    run.maxY = maxY;
  }
  run.store = std::move(store);
  return run;
}

}  // namespace desktop
