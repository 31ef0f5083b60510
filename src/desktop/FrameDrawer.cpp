#include "desktop/FrameDrawer.h"

namespace desktop {

void FrameDrawer::drawAll(Rasteriser& raster, const engine::Engine& engine) {
  DisplayList* recording = raster.recording() ? &list_ : nullptr;
  scene_.draw(raster, engine, recording);
  canvases_.draw(raster, engine, recording);
  if (auto* house = houseAds(engine)) ads_.draw(raster, *house, recording);
}

void FrameDrawer::draw(SDL_Surface* target, const engine::Engine& engine, const std::function<void()>& beforePainting) {
  if (!Rasteriser::canDrawOn(target)) return;
  list_.begin(target->w, target->h);
  {
    Rasteriser recorder(target, list_);
    drawAll(recorder, engine);
  }
  const TargetSeen seen{target, target->pixels, target->w, target->h, target->pitch};
  tiles_.update(list_, everyFrameWhole_ || !(seen == lastTarget_));
  lastTarget_ = seen;
  if (beforePainting) beforePainting();
  {
    Rasteriser raster(target);
    painter_.paint(raster, list_, tiles_);
  }
  changes_ = tiles_.areas();
  list_.begin(0, 0);  // lets go of the pictures the frame held
}

void FrameDrawer::drawDirectly(SDL_Surface* target, const engine::Engine& engine, const std::function<void()>& beforePainting) {
  if (!Rasteriser::canDrawOn(target)) return;
  if (beforePainting) beforePainting();
  Rasteriser raster(target);
  drawAll(raster, engine);
  lastTarget_ = {};
  changes_ = {SDL_Rect{0, 0, target->w, target->h}};
}

}  // namespace desktop
