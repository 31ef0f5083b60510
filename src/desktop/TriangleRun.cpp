#include "desktop/TriangleRun.h"

#include <algorithm>
#include <cmath>

#include "desktop/DisplayList.h"

namespace desktop {

bool paintsNothing(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  const bool finite = std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) &&
                      std::isfinite(c.x) && std::isfinite(c.y);
  return !finite || (a.colour.a == 0 && b.colour.a == 0 && c.colour.a == 0);
}

TriangleRun TriangleRun::measure(std::shared_ptr<const CornerStore> store, uint32_t first, uint32_t count) {
  TriangleRun run;
  run.first = first;
  run.count = count - count % 3;
  const RasterVertex* corners = store->data() + first;
  run.fingerprint = fingerprint::bytes(0x5851F42D4C957F2Dull, corners, sizeof(RasterVertex) * run.count);
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (uint32_t t = 0; t < run.count; t += 3) {
    const RasterVertex &a = corners[t], &b = corners[t + 1], &c = corners[t + 2];
    if (paintsNothing(a, b, c)) continue;
    minX = std::min({minX, a.x, b.x, c.x});
    maxX = std::max({maxX, a.x, b.x, c.x});
    minY = std::min({minY, a.y, b.y, c.y});
    maxY = std::max({maxY, a.y, b.y, c.y});
  }
  if (minX <= maxX) {
    run.minX = minX;
    run.minY = minY;
    run.maxX = maxX;
    run.maxY = maxY;
  }
  run.store = std::move(store);
  return run;
}

}  // namespace desktop
