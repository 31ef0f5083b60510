#pragma once
#include <SDL.h>

#include <filesystem>

#include "desktop/CanvasDrawer.h"
#include "desktop/SceneDrawer.h"

namespace engine {
class Engine;
}

namespace desktop {

// One frame's picture on any SDL renderer, window or off-screen: the cameras' views of the
// scene, then the canvases.
class FrameDrawer {
 public:
  FrameDrawer(SDL_Renderer* renderer, const std::filesystem::path& resourceRoot)
      : renderer_(renderer), canvases_(renderer, resourceRoot) {}
  void draw(const engine::Engine& engine, int width, int height) {
    scene_.draw(renderer_, engine, width, height);
    canvases_.draw(engine, width, height);
  }
  const SceneDrawer& scene() const { return scene_; }

 private:
  SDL_Renderer* renderer_;
  SceneDrawer scene_;
  CanvasDrawer canvases_;
};

}  // namespace desktop
