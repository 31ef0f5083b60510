#pragma once
#include <cstdint>
#include <vector>

#include "desktop/DirtyTiles.h"
#include "desktop/DisplayList.h"
#include "desktop/Rasteriser.h"
#include "desktop/WorkCrew.h"

namespace desktop {

// Paints a frame's display list over the changed tiles only, a band of tile rows at a time:
// each band's commands are painted while its pixels sit in the cache, and a few cores paint
// bands side by side. A read-back step (a blur) waits for everything before it to be painted, and
// runs alone over its whole area.
class ListPainter {
 public:
  explicit ListPainter(int helpers) : crew_(helpers) {}
  void paint(Rasteriser& raster, const DisplayList& list, const DirtyTiles& tiles);

 private:
  void planAreas(const DisplayList& list, const DirtyTiles& tiles);
  void sort(const DisplayList& list);
  void paintBand(Rasteriser& raster, const DisplayList& list, int band, uint32_t end);

  static constexpr int kTilesForOneThread = 48;
  static constexpr int kTileRowsPerBand = 2;

  WorkCrew crew_;
  std::vector<std::vector<SDL_Rect>> areas_;  // per band: the rectangles painted
  std::vector<std::vector<uint32_t>> bins_;   // per band: the commands reaching into them
  std::vector<size_t> next_;                  // per band: the first of those not yet painted
  std::vector<int> busyBands_;                // the bands with anything to paint
};

}  // namespace desktop
