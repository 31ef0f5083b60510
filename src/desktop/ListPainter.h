#pragma once
#include <cstdint>
#include <vector>

#include "desktop/DirtyTiles.h"
#include "desktop/DisplayList.h"
#include "desktop/Rasteriser.h"
#include "desktop/WorkCrew.h"

namespace desktop {

// Paints a frame's display list over the changed tiles only, a row of tiles at a time: each
// row's commands are painted while its pixels sit in the cache, and a few cores paint rows
// side by side. A read-back step (a blur) waits for everything before it to be painted, and
// runs alone over its whole area.
class ListPainter {
 public:
  explicit ListPainter(int helpers) : crew_(helpers) {}
  void paint(Rasteriser& raster, const DisplayList& list, const DirtyTiles& tiles);

 private:
  void sort(const DisplayList& list, const DirtyTiles& tiles);
  void paintRow(Rasteriser& raster, const DisplayList& list, const DirtyTiles& tiles, int row, uint32_t end);

  static constexpr int kTilesForOneThread = 48;

  WorkCrew crew_;
  std::vector<int> busyRows_;  // the rows with anything to paint
  std::vector<std::vector<uint32_t>> rows_;  // the commands reaching into a changed tile of each row
  std::vector<size_t> next_;                 // per row: the first of them not yet painted
};

}  // namespace desktop
