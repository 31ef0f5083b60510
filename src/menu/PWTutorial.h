#pragma once
#include <cstdint>

#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"

namespace game {

// A tutorial element that swings up to height 2 and down to -2, one second each way, for as
// long as it exists. The scene starts the swing (startOnEnable) or a screen calls AnimateLoop.
class PWTutorial : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWTutorial>& t);
  void start() override;

  void AnimateLoop();

  bool startOnEnable = true;
  // On a UI element the heights are layout units: one unit of height is this many.
  float uiUnitsPerHeight = 40.f;
  bool animateUpCheck() const { return animateUpCheck_; }
  float animateTime() const { return animateTime_; }

 private:
  // Eases the object's height to `height`, then swings back.
  engine::Routine moveHeight(float height, float seconds);
  float height() const;
  void setHeight(float y);

  bool animateUpCheck_ = true;
  float animateTime_ = 1.f;
};

}  // namespace game
