#include "desktop/TriangleBands.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

constexpr int kPixelsPerBand = 64 * 1024;  // 256 KiB of pixels: well inside a core's L2 cache
constexpr int kFewestRows = 8;

bool finiteHeights(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  return std::isfinite(a.y) && std::isfinite(b.y) && std::isfinite(c.y);
}

// The pixel row a height falls in, kept inside the picture before it becomes an int: a corner
// may lie any distance off-screen.
int rowWithin(float y, int height) {
  return static_cast<int>(std::clamp(std::floor(y), 0.f, static_cast<float>(height - 1)));
}

}  // namespace

TriangleBands::TriangleBands(int helpers) : crew_(helpers) {}

void TriangleBands::sort(const std::vector<RasterVertex>& triangles, int bandRows, int height) {
  const int count = (height + bandRows - 1) / bandRows;
  bands_.resize(static_cast<size_t>(std::max(0, count)));
  for (auto& band : bands_) band.clear();
  if (count <= 0) return;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    // The rasteriser draws nothing with a corner at infinity or NaN either.
    if (!finiteHeights(triangles[t], triangles[t + 1], triangles[t + 2])) continue;
    const auto [top, bottom] = std::minmax({triangles[t].y, triangles[t + 1].y, triangles[t + 2].y});
    if (bottom < 0.f || top >= static_cast<float>(height)) continue;
    const int first = rowWithin(top, height) / bandRows;
    const int last = rowWithin(bottom, height) / bandRows;
    for (int b = first; b <= last; ++b) bands_[static_cast<size_t>(b)].push_back(static_cast<uint32_t>(t));
  }
}

void TriangleBands::paint(Rasteriser& raster, const std::vector<RasterVertex>& triangles, SDL_Color background) {
  if (raster.recording()) {  // the list is painted in bands of its own
    raster.clear(background);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) raster.fillTriangle(triangles[t], triangles[t + 1], triangles[t + 2]);
    return;
  }
  const int bandRows = std::max(kFewestRows, kPixelsPerBand / std::max(1, raster.width()));
  sort(triangles, bandRows, raster.height());
  crew_.run(static_cast<int>(bands_.size()), [&](int b) {
    const int top = b * bandRows;
    Rasteriser band(raster, top, top + bandRows);
    band.clear(background);
    for (uint32_t t : bands_[static_cast<size_t>(b)]) band.fillTriangle(triangles[t], triangles[t + 1], triangles[t + 2]);
  });
}

}  // namespace desktop
