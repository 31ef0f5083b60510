#pragma once
#include "engine/data/Describable.h"

namespace game {

// A button of the wheel: click feedback and a log line of the level index at the centre.
class CloseSelectLevel : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<CloseSelectLevel>& t);

  void CloseLevelSelect();
};

}  // namespace game
