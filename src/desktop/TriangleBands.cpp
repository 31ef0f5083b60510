#include "desktop/TriangleBands.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

constexpr int kPixelsPerBand = 64 * 1024;  // 256 KiB of pixels: well inside a core's L2 cache
constexpr int kFewestRows = 8;

}  // namespace

TriangleBands::TriangleBands() : crew_(WorkCrew::helpersFor(std::thread::hardware_concurrency())) {}

void TriangleBands::sort(const std::vector<RasterVertex>& triangles, int bandRows, int height) {
  const int count = (height + bandRows - 1) / bandRows;
  bands_.resize(static_cast<size_t>(count));
  for (auto& band : bands_) band.clear();
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const auto [top, bottom] = std::minmax({triangles[t].y, triangles[t + 1].y, triangles[t + 2].y});
    if (!(bottom >= 0.f) || !(top < static_cast<float>(height))) continue;  // also drops NaN
    const int first = std::max(0, static_cast<int>(std::floor(top)) / bandRows);
    const int last = std::min(count - 1, static_cast<int>(std::min(bottom, static_cast<float>(height))) / bandRows);
    for (int b = first; b <= last; ++b) bands_[static_cast<size_t>(b)].push_back(static_cast<uint32_t>(t));
  }
}

void TriangleBands::paint(Rasteriser& raster, const std::vector<RasterVertex>& triangles, SDL_Color background) {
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
