#pragma once
#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

class PWGameManager;

// The game scene's four panels, on the UI root tagged "UIManager".
class UIManager : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<UIManager>& t);
  engine::Ref<engine::SceneObject> PreGame;
  engine::Ref<engine::SceneObject> InGame;
  engine::Ref<engine::SceneObject> PromoGame;
  engine::Ref<engine::SceneObject> PromoRateGame;
};

// Turns a touch inside the touch band, or the space key, into a tap of the round.
class PWTouchManager : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWTouchManager>& t);
  void start() override;
  void update() override;

  engine::Ref<engine::SceneObject> PreGame;
  engine::Ref<engine::SceneObject> InGame;
  engine::Ref<engine::SceneObject> PromoGame;
  engine::Ref<engine::SceneObject> PromoRateGame;
  engine::Ref<engine::SceneObject> GameHelper;
  engine::Ref<PWGameManager> PWGameManagerObj;
  engine::Ref<engine::SceneObject> TutView;
  bool Instruction = false;
  bool Touched = false;
  float TouchHeightMax = 0.85f;
  float TouchHeightMin = 0.01f;
  static constexpr const char* kSignUpTemplate = "PW/PWPrefabs/MailSignUpCanvas";
  bool ShowPromo = false;

 private:
  bool inBand(float y) const;
  void countGameStartAndPromote();
  void openPromotion(engine::Ref<engine::SceneObject>& panel, const char* counterKey, const char* event);
  void touchDown(bool fromTouch, float y);
};

}  // namespace game
