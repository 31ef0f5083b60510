#pragma once
#include <SDL.h>

#include <filesystem>

#include "engine/Engine.h"
#include "platform/HouseAds.h"

#include "desktop/AdDrawer.h"
#include "desktop/CanvasDrawer.h"
#include "desktop/SceneDrawer.h"

namespace engine {
class Engine;
}

namespace desktop {

// One frame's picture on a surface, the window's or an off-screen one, at the surface's size:
// the cameras' views of the scene, then the canvases.
class FrameDrawer {
 public:
  // paintHelpers: threads that help paint the scene beside the caller's.
  FrameDrawer(const std::filesystem::path& resourceRoot, int paintHelpers)
      : scene_(paintHelpers), canvases_(resourceRoot), ads_(resourceRoot) {}
  // Draws nothing on a surface the rasteriser cannot draw on.
  void draw(SDL_Surface* target, const engine::Engine& engine) {
    if (!Rasteriser::canDrawOn(target)) return;
    Rasteriser raster(target);
    scene_.draw(raster, engine);
    canvases_.draw(raster, engine);
    if (auto* house = houseAds(engine)) ads_.draw(raster, *house);
  }
  // The house ads the front end draws, when the game runs on them.
  static platform::HouseAds* houseAds(const engine::Engine& engine) {
    return dynamic_cast<platform::HouseAds*>(engine.services().get<platform::AdsService>());
  }
  const SceneDrawer& scene() const { return scene_; }

 private:
  SceneDrawer scene_;
  CanvasDrawer canvases_;
  AdDrawer ads_;
};

}  // namespace desktop
