/*
 * Draws a frame in two passes over the same drawing code: drawAll() first runs against a recorder
 * that fills list_, then the painter puts on the target the tiles that tiles_ marks.
 * drawDirectly() runs drawAll() once, straight on the surface. Both leave the changed areas in
 * changes_ and the timings in stages_, and both set lastTarget_, which decides whether the next
 * draw() may rely on the old pixels.
 */
#include "desktop/FrameDrawer.h"

#include <chrono>

namespace desktop {

namespace {

// Seconds since the last call, moving the mark on.
double lap(std::chrono::steady_clock::time_point& mark) {
  const auto now = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(now - mark).count();
  mark = now;
  return seconds;
}

}  // namespace

void FrameDrawer::drawAll(Rasteriser& raster, const engine::Engine& engine) {
  // Null when the rasteriser paints directly, so the drawers are given a list only while one is
  // being recorded.
  DisplayList* recording = raster.recording() ? &list_ : nullptr;
  auto mark = std::chrono::steady_clock::now();
  scene_.draw(raster, engine, recording);
  stages_.scene = lap(mark);
  canvases_.draw(raster, engine, recording);
  if (auto* house = houseAds(engine)) ads_.draw(raster, *house, recording);
  // The ads' time is counted with the canvases, as the mark was last moved before both.
  stages_.canvases = lap(mark);
}

void FrameDrawer::draw(SDL_Surface* target, const engine::Engine& engine, const std::function<void()>& beforePainting) {
  if (!Rasteriser::canDrawOn(target)) return;
  list_.begin(target->w, target->h);
  {
    Rasteriser recorder(target, list_);
    drawAll(recorder, engine);
  }
  // Compared field by field: the same surface with other pixel memory, size or pitch also counts
  // as a new target and is painted whole.
  const TargetSeen seen{target, target->pixels, target->w, target->h, target->pitch};
  auto mark = std::chrono::steady_clock::now();
  tiles_.update(list_, everyFrameWhole_ || !(seen == lastTarget_));
  lastTarget_ = seen;
  stages_.tiles = lap(mark);
  if (beforePainting) beforePainting();
  // The mark is set afresh so that time spent in beforePainting is not counted as painting.
  mark = std::chrono::steady_clock::now();
  {
    Rasteriser raster(target);
    painter_.paint(raster, list_, tiles_);
  }
  stages_.paint = lap(mark);
  changes_ = tiles_.areas();
  list_.begin(0, 0);  // lets go of the pictures the frame held
}

void FrameDrawer::drawDirectly(SDL_Surface* target, const engine::Engine& engine, const std::function<void()>& beforePainting) {
  if (!Rasteriser::canDrawOn(target)) return;
  if (beforePainting) beforePainting();
  stages_ = {};  // drawn straight onto the target: the scene and the canvases take it all
  Rasteriser raster(target);
  drawAll(raster, engine);
  // tiles_ has not seen this frame, so forgetting the target makes the next draw() paint whole
  // rather than compare with an older list.
  lastTarget_ = {};
  changes_ = {SDL_Rect{0, 0, target->w, target->h}};
}

}  // namespace desktop
