#pragma once
#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The app's store page for rating, and the memory that the player went there.
class PWRateApp : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWRateApp>& t);
  void start() override;

  void RateApp();

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
};

}  // namespace game
