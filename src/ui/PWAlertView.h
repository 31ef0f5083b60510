#pragma once
#include <string>

#include "engine/data/Registry.h"

namespace game {

class PWPreferences;

// The one way to tell the player something outside the round: a message with one button,
// or an overlay with one line of text while the game waits. One of each at a time.
class PWAlertView : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWAlertView>& t);

  void CreateAlertView(const std::string& title, const std::string& closeTitle);
  void CreateProgressView(const std::string& loadingViewText);
  void ClearAlerts();
  void CloseAlertView();

  static constexpr const char* kAlertTemplate = "PW/PWPrefabs/PWAlertViewCanvas";
  static constexpr const char* kProgressTemplate = "PW/PWPrefabs/PWLoadingViewCanvas";

 private:
  void CloseView();
  bool inLaunchScene() const;
  void destroyTagged(const char* tag);
  void vibrate();

  engine::Ref<engine::SceneObject> liveAlert_;
  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
};

}  // namespace game
