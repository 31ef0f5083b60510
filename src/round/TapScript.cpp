#include "round/TapScript.h"

#include "engine/Engine.h"

namespace game {

void TapScript::begin(double origin) {
  origin_ = origin;
  next_ = 0;
  begun_ = true;
}

bool TapScript::takeDue(double engineTime) {
  if (!begun_ || finished() || roundTime(engineTime) + kSlack < times_[next_]) return false;
  ++next_;
  return true;
}

bool TapScript::tapIfDue(engine::Engine& engine) {
  if (!takeDue(engine.time().time)) return false;
  engine.input().tapKey(engine::Key::Space);
  return true;
}

}  // namespace game
