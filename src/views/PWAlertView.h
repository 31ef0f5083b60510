#pragma once
#include <memory>
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace engine {
struct Template;
class LayoutRect;
}  // namespace engine

namespace game {

// The one way to tell the player something outside the round: a message with one button,
// or an overlay with one line of text while the game waits. One of each at a time, and
// none in the launch scene.
class PWAlertView : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWAlertView>& t);

  void CreateAlertView(const std::string& title, const std::string& closeTitle);
  void CreateProgressView(const std::string& loadingViewText);
  void ClearAlerts();
  void FadeInSplash();
  static void SetAndStretchToParentSize(engine::LayoutRect& _mRect);
  void CloseAlertView();

  // What every caller does: a new view component on its own object, the old views cleared,
  // the message with the caption "close".
  static PWAlertView& Show(engine::SceneObject& host, const std::string& message);

  static constexpr const char* kAlertTemplate = "PW/PWPrefabs/PWAlertViewCanvas";
  static constexpr const char* kProgressTemplate = "PW/PWPrefabs/PWLoadingViewCanvas";
  static constexpr const char* kAlertTag = "PWAlertViewCanvas";
  static constexpr const char* kProgressTag = "PWLoadingViewCanvas";
  static constexpr const char* kProgressLabelTag = "PWAlertViewCanvasLabel";
  static constexpr const char* kLaunchScene = "PWSplash";

 private:
  void CloseView();
  bool inLaunchScene() const;
  void destroyTagged(const char* tag);
  void fillAlert(engine::SceneObject& copy, const std::string& title, const std::string& closeTitle);
  void vibrate();

  std::shared_ptr<const engine::Template> PWAlertViewObj;
  engine::Ref<engine::SceneObject> liveAlert_;
};

}  // namespace game
