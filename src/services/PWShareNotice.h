#pragma once
#include <functional>
#include <string>

#include "engine/data/Describable.h"
#include "engine/render/Renderers.h"

namespace game {

// The desktop share sheet's notice: where the share went, until the player dismisses it.
class PWShareNotice : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWShareNotice>& t);
  void Dismiss();

  static constexpr const char* kTemplate = "PW/PWPrefabs/PWShareNotice";
  // Opens the notice with the message; dismissed runs once, when it closes.
  static void Show(engine::Engine& engine, const std::string& message, std::function<void()> dismissed);

  engine::Ref<engine::TextLabel> messageLabel;
  std::function<void()> dismissed;
};

}  // namespace game
