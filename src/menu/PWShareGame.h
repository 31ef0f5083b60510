#pragma once

#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The menu's share button.
class PWShareGame : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWShareGame>& t);
  void start() override;

  void ShareGamePressed();

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
};

}  // namespace game
