#include "desktop/TriangleRun.h"

#include <algorithm>
#include <cmath>

#include "desktop/DisplayList.h"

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
  // box to the whole picture, which paints nothing wrong. Each of a triangle's three corners
  // has its own running box, so the comparisons do not wait on each other.
  float minX[3], minY[3], maxX[3], maxY[3];
  for (int k = 0; k < 3; ++k) minX[k] = minY[k] = INFINITY, maxX[k] = maxY[k] = -INFINITY;
  const RasterVertex* corners = store->data() + first;
  for (uint32_t t = 0; t < run.count; t += 3) {
    const RasterVertex* c = corners + t;
    if (c[0].colour.a == 0 && c[1].colour.a == 0 && c[2].colour.a == 0) continue;
    for (int k = 0; k < 3; ++k) {
      minX[k] = std::min(minX[k], c[k].x);
      maxX[k] = std::max(maxX[k], c[k].x);
      minY[k] = std::min(minY[k], c[k].y);
      maxY[k] = std::max(maxY[k], c[k].y);
    }
  }
  for (int k = 1; k < 3; ++k) {
    minX[0] = std::min(minX[0], minX[k]);
    maxX[0] = std::max(maxX[0], maxX[k]);
    minY[0] = std::min(minY[0], minY[k]);
    maxY[0] = std::max(maxY[0], maxY[k]);
  }
  if (minX[0] <= maxX[0] && minY[0] <= maxY[0]) {
    run.minX = minX[0];
    run.minY = minY[0];
    run.maxX = maxX[0];
    run.maxY = maxY[0];
  }
  run.store = std::move(store);
  return run;
}

}  // namespace desktop
