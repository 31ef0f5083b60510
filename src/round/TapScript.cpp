/*
 * Plays scripted taps in list order: begin sets the clock, and takeDue checks just the next tap
 * against it.
 */
#include "round/TapScript.h"

#include "engine/Engine.h"
#include "round/RuleHint.h"

namespace game {

void TapScript::begin(double origin) {
  origin_ = origin;
  next_ = 0;
  begun_ = true;
}

void TapScript::begin(engine::Engine& engine) {
  if (auto* overlay = engine.findWithTag(kTutorialOverlayTag).lock()) overlay->setActive(false);
  if (auto hint = engine.find<RuleHint>()) hint->PutAway();
  begin(engine.time().time);
}

bool TapScript::takeDue(double engineTime) {
  // With an origin of 10, a tap at 2.5 falls due at engine time 12.5.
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
