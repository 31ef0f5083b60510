#pragma once
#include "engine/data/Describable.h"

namespace game {

// The reward card's own close binding: removes the card it sits in.
class PWRewardCardClose : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWRewardCardClose>& t);

  void RemoveCard();

  engine::Ref<engine::SceneObject> card;
};

}  // namespace game
