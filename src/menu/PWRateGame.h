#pragma once

#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The menu's rate button: the store's rating page, through the rating component.
class PWRateGame : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWRateGame>& t);
  void start() override;

  void RateGamePressed();

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
};

}  // namespace game
