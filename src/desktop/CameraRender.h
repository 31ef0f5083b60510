#pragma once
#include "desktop/SceneDrawer.h"
#include "platform/Picture.h"

namespace engine {
class Engine;
}

namespace desktop {

// Renders a camera of the running game off-screen with the game's own rasteriser: only what
// that camera sees, none of the canvases. The PNG is encoded by SDL_image.
class CameraRender : public platform::CameraCapture {
 public:
  explicit CameraRender(const engine::Engine& engine) : engine_(engine) {}
  platform::Picture render(uint64_t cameraObjectId, int width, int height) override;

  // A surface's pixels as a PNG file in memory; empty when it cannot be encoded.
  static std::vector<uint8_t> encodePng(SDL_Surface* surface);

 private:
  const engine::Engine& engine_;
  SceneDrawer scene_{0};  // one picture now and then: painted on the caller's thread alone
};

}  // namespace desktop
