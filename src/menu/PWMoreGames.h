#pragma once

#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The menu's more-games button, which hands over to the more-apps component.
class PWMoreGames : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWMoreGames>& t);
  void start() override;

  void moreGamePressed();

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
};

}  // namespace game
