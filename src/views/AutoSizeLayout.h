#pragma once
#include <cstdint>

#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"

namespace game {

// Stacks the children of a UI element in a column (top to bottom) or a row (left to right)
// with paddings and spacing, and can resize the element to fit them. Children tagged
// "NotInLayout" and inactive ones keep their place and take no room.
class AutoSizeLayout : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<AutoSizeLayout>& t);
  void update() override;
  void onDisable() override { ++unpateRoutine; }

  // Lays out now; with isRepeat, again at the end of this frame and of the next
  // repeatFrames - 1 ones, so sizes that settle late are followed.
  void UpdateLayout(bool isRepeat, bool isRecursive);
  void UpdateAllRect(bool isRecursive);

  bool isLoopUpdate = false;
  bool isVertical = true;
  bool isResizeSelf = true;
  float topPad = 0.f;
  float bottomPad = 0.f;
  float leftPad = 0.f;
  float rightPad = 0.f;
  float spacing = 0.f;
  int32_t repeatFrames = 2;

 private:
  engine::Routine repeatLayout(uint64_t generation, bool isRecursive);
  // Which repeat routine is the current one: a newer one, or switching off, retires the rest.
  uint64_t unpateRoutine = 0;
};

}  // namespace game
