/*
 * Paints triangles in horizontal bands: sort() lists for each band the triangles that reach into
 * it, in painting order, then the crew clears and fills each band through a rasteriser limited to
 * its rows. A triangle over several bands is listed in each of them. The lists hold pointers into
 * the runs' stores, so they mean something only while those stores live. A recording rasteriser
 * skips the sorting.
 */
#include "desktop/TriangleBands.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace desktop {

namespace {

constexpr int kPixelsPerBand = 64 * 1024;  // 256 KiB of pixels: well inside a core's L2 cache
// Past 8192 pixels of width the pixel budget alone would give fewer rows than this.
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

TriangleBands::TriangleBands(int helpers) : crew_(std::make_shared<WorkCrew>(helpers)) {}

void TriangleBands::sort(const std::vector<const TriangleRun*>& runs, int bandRows, int height) {
  // Rounded up so the rows left over get a band: 1080 rows in bands of 34 make 32, the last with
  // 26 rows of picture.
  const int count = (height + bandRows - 1) / bandRows;
  bands_.resize(static_cast<size_t>(std::max(0, count)));
  for (auto& band : bands_) band.clear();
  // Returning here also keeps a height of 0 from rowWithin(), whose upper bound would fall below
  // its lower one.
  if (count <= 0) return;
  const float bottomRow = static_cast<float>(height);
  for (const TriangleRun* each : runs) {
    const TriangleRun& run = *each;
    if (run.empty() || run.maxY < 0.f || run.minY >= bottomRow) continue;
    const RasterVertex* corners = run.begin();
    for (uint32_t i = 0; i + 3 <= run.count; i += 3) {
      const RasterVertex* t = corners + i;
      // The rasteriser draws nothing with a corner at infinity or NaN either.
      if (!finiteHeights(t[0], t[1], t[2])) continue;
      const auto [top, bottom] = std::minmax({t[0].y, t[1].y, t[2].y});
      if (bottom < 0.f || top >= bottomRow) continue;
      // With 34 rows a band, a triangle from y 30 to 70 goes into bands 0, 1 and 2.
      const int first = rowWithin(top, height) / bandRows;
      const int last = rowWithin(bottom, height) / bandRows;
      for (int b = first; b <= last; ++b) bands_[static_cast<size_t>(b)].push_back(t);
    }
  }
}

void TriangleBands::paint(Rasteriser& raster, const std::vector<const TriangleRun*>& runs, SDL_Color background,
                          DisplayList* list) {
  if (raster.recording()) {  // the list is painted in bands of its own
    raster.clear(background);
    for (const TriangleRun* each : runs) {
      const TriangleRun& run = *each;
      if (list) {
        list->heldTriangles(raster.drawingArea(), run);
        continue;
      }
      const RasterVertex* t = run.begin();
      for (uint32_t i = 0; i + 3 <= run.count; i += 3) raster.fillTriangle(t[i], t[i + 1], t[i + 2]);
    }
    return;
  }
  const int bandRows = std::max(kFewestRows, kPixelsPerBand / std::max(1, raster.width()));
  sort(runs, bandRows, raster.height());
  crew_->run(static_cast<int>(bands_.size()), [&](int b) {
    const int top = b * bandRows;
    Rasteriser band(raster, top, top + bandRows);
    band.clear(background);
    for (const RasterVertex* t : bands_[static_cast<size_t>(b)]) band.fillTriangle(t[0], t[1], t[2]);
  });
}

// Copies the corners, since a run needs a store it can share.
void TriangleBands::paint(Rasteriser& raster, const std::vector<RasterVertex>& triangles, SDL_Color background) {
  auto store = std::make_shared<const CornerStore>(triangles);
  const TriangleRun run = TriangleRun::measure(store, 0, static_cast<uint32_t>(triangles.size()));
  paint(raster, std::vector<const TriangleRun*>{&run}, background);
}

}  // namespace desktop
