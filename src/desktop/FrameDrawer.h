#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "platform/HouseAds.h"

#include "desktop/AdDrawer.h"
#include "desktop/CanvasDrawer.h"
#include "desktop/DirtyTiles.h"
#include "desktop/DisplayList.h"
#include "desktop/ListPainter.h"
#include "desktop/SceneDrawer.h"

namespace engine {
class Engine;
}

namespace desktop {

// One frame's picture on a surface, the window's or an off-screen one, at the surface's size:
// the cameras' views of the scene, then the canvases. The frame is first written down as a
// display list; only the tiles where it differs from the last frame's are painted again, so
// the surface must keep what was drawn on it last (another surface, a new size or
// invalidate() paint it whole). With repaintEverything every frame is painted whole.
class FrameDrawer {
 public:
  // paintHelpers: threads that help paint the scene beside the caller's.
  FrameDrawer(const std::filesystem::path& resourceRoot, int paintHelpers)
      : crew_(std::make_shared<WorkCrew>(paintHelpers)), scene_(crew_), canvases_(resourceRoot), ads_(resourceRoot), painter_(crew_) {}
  // Draws nothing on a surface the rasteriser cannot draw on. The frame is written down
  // first; `beforePainting`, when given, runs just before the first pixel of the target is
  // touched (the window's display may still be reading the target until then).
  void draw(SDL_Surface* target, const engine::Engine& engine, const std::function<void()>& beforePainting = {});
  // Paints every pixel straight onto the surface, with no list kept: what the list paints
  // is held to it.
  void drawDirectly(SDL_Surface* target, const engine::Engine& engine, const std::function<void()>& beforePainting = {});
  // The parts of the picture the last draw changed, as few rectangles (all of it when
  // painted whole); taken once, then empty until the next draw.
  std::vector<SDL_Rect> takeChanges() { return std::move(changes_); }
  void repaintEverything(bool every) { everyFrameWhole_ = every; }
  // The surface no longer shows the last frame: the next one is painted whole.
  void invalidate() { lastTarget_ = {}; }
  const DirtyTiles& tiles() const { return tiles_; }
  // Where the last draw's time went, in seconds: what to look at first when a frame is slow.
  struct Stages {
    double scene = 0, canvases = 0, tiles = 0, paint = 0;
  };
  const Stages& stages() const { return stages_; }

  // The house ads the front end draws, when the game runs on them.
  static platform::HouseAds* houseAds(const engine::Engine& engine) {
    return dynamic_cast<platform::HouseAds*>(engine.services().get<platform::AdsService>());
  }
  const SceneDrawer& scene() const { return scene_; }

 private:
  struct TargetSeen {
    SDL_Surface* surface = nullptr;
    void* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    bool operator==(const TargetSeen&) const = default;
  };
  void drawAll(Rasteriser& raster, const engine::Engine& engine);

  std::shared_ptr<WorkCrew> crew_;  // one set of threads for the scene's shapes and the paint
  SceneDrawer scene_;
  CanvasDrawer canvases_;
  AdDrawer ads_;
  DisplayList list_;
  DirtyTiles tiles_;
  ListPainter painter_;
  std::vector<SDL_Rect> changes_;
  TargetSeen lastTarget_;
  Stages stages_;
  bool everyFrameWhole_ = false;
};

}  // namespace desktop
