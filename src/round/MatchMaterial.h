#pragma once
#include "engine/data/Describable.h"

namespace game {

// Wears whatever material its source's shape wears now, so a piece of scenery that extends
// another (the floor's wings beside the floor bar, seen on wide screens) changes with it:
// palette, pass and fail alike.
class MatchMaterial : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<MatchMaterial>& t);
  void update() override;

  engine::Ref<engine::SceneObject> source;
};

}  // namespace game
