#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/DisplayList.h"
#include "desktop/Rasteriser.h"
#include "desktop/TriangleRun.h"
#include "desktop/WorkCrew.h"

namespace desktop {

// Fills a long list of overlapping triangles a band of rows at a time: each band is cleared
// and painted over while it sits in the cache, and goes out to memory once, instead of the
// whole picture being written again for every layer drawn over it. Bands share no pixels,
// so a few cores paint them side by side.
class TriangleBands {
 public:
  // Threads that paint beside the caller's; none paints every band on the caller's thread.
  explicit TriangleBands(int helpers);
  // Paints on a crew shared with other work of the frame.
  explicit TriangleBands(std::shared_ptr<WorkCrew> crew) : crew_(std::move(crew)) {}

  // Clears to the background, then fills the runs' triangles in order. A recording rasteriser
  // writes each run into `list` as one command (the list it records into, which must already
  // hold what keeps the runs' stores: see DisplayList::hold), or triangle by triangle when
  // none is given.
  void paint(Rasteriser& raster, const std::vector<const TriangleRun*>& runs, SDL_Color background, DisplayList* list = nullptr);
  // The same for one plain list of triangles (three corners each).
  void paint(Rasteriser& raster, const std::vector<RasterVertex>& triangles, SDL_Color background);
  // The threads that paint, lent out between paintings.
  WorkCrew& crew() { return *crew_; }

 private:
  void sort(const std::vector<const TriangleRun*>& runs, int bandRows, int height);

  std::shared_ptr<WorkCrew> crew_;
  std::vector<std::vector<const RasterVertex*>> bands_;  // the first corner of each triangle reaching into the band
};

}  // namespace desktop
