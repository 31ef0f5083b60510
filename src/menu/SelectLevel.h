#pragma once
#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The menu's level-select button: opens the wheel of the levels reached so far.
class SelectLevel : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<SelectLevel>& t);
  void start() override;

  void ChooseLevel();

  static constexpr const char* kWheelTemplate = "PW/PWPrefabs/PWScrollViewCanvas";
  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
};

}  // namespace game
