#pragma once
#include <memory>

#include "engine/scene/Ref.h"

namespace engine {

class Engine;
class Button;

// Turns touches on the screen into button presses: a press is a touch that begins on a button
// and ends on the same one. Where buttons overlap, the one drawn last (highest canvas sort
// order, then the newest) takes it. While a dialog is up (see Modal) only its own buttons can.
class PressDispatcher {
 public:
  void process(Engine& engine);

 private:
  void release();

  Ref<Button> pressing_;
  int finger_ = -1;
};

}  // namespace engine
