#pragma once
#include "engine/data/Describable.h"

namespace game {

// The close control of a promotion view of the game scene: taps start rounds again.
class ClosePromoGame : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<ClosePromoGame>& t);

  void ClosePromoGameView();

  engine::Ref<engine::SceneObject> PromoGameObj;
};

}  // namespace game
