#pragma once
#include <cstdint>

#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"

namespace game {

// Shows or hides its own object `time` seconds after each time it is enabled.
class PWSetActiveAfter : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWSetActiveAfter>& t);
  void onEnable() override;

  bool value = false;
  float time = 0.f;

 private:
  engine::Routine setAfter(uint64_t generation);
  uint64_t enables_ = 0;  // a later enabling restarts the wait
};

}  // namespace game
