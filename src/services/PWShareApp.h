#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Describable.h"
#include "services/RectInsets.h"
#include "state/TracedComponent.h"

namespace engine {
struct Texture;
}
namespace platform {
enum class ShareResult;
}

namespace game {

// Sharing the app: the share canvas with the last screenshot over the game, and the share
// sheet with a subject, a text naming the player's level and the store link, and the
// screenshot as "Image.png". The sheet's answer resumes the game and removes the canvas.
class PWShareApp : public TracedComponent, public RectInsets {
 public:
  static void describe(engine::TypeBuilder<PWShareApp>& t);
  void start() override;

  void ShareThisApp();
  void ShareResultCallback(platform::ShareResult result, const std::string& app);

  static constexpr const char* kCanvasTemplate = "PW/PWPrefabs/PWShareCanvas";
  static constexpr const char* kImageName = "Image.png";

  engine::Ref<engine::SceneObject> shareImage;
  // The last screenshot, and the same picture as a PNG file for the share sheet.
  std::shared_ptr<const engine::Texture> target;
  std::vector<uint8_t> targetPng;
  engine::Ref<engine::SceneObject> shareCanvasPF;
  std::string shareText = "Wobblet.";
  std::string shareSubject = "Wobblet by Pellwick Studios";

  // The text of a share at this level with this store link.
  std::string composeText(int32_t level, const std::string& link) const;

 private:
  void showCanvas();
  void ShowFullCanvas();
  std::string storeLink() const;
};

}  // namespace game
