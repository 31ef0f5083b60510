#pragma once
#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The menu's Play: the next round, or the alert that more levels are on the way once every
// level has been passed.
class PWPlay : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWPlay>& t);
  void start() override;

  void PlayButtonPressed();
};

}  // namespace game
