#pragma once
#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The menu's level-select button: opens the wheel of the levels reached so far.
class SelectLevel : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<SelectLevel>& t);
  void start() override;

  void ChooseLevel();

  static constexpr const char* kWheelTemplate = "PW/PWPrefabs/PWScrollViewCanvas";
};

}  // namespace game
