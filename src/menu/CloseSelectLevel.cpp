/*
 * Answers the wheel's button with click feedback and, if a wheel is found, logs its current value;
 * it neither hides a view nor changes the chosen level.
 */
#include "menu/CloseSelectLevel.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "menu/ScrollMechanic.h"
#include "views/PressFeedback.h"

namespace game {

void CloseSelectLevel::describe(engine::TypeBuilder<CloseSelectLevel>& t) {
  t.method("CloseLevelSelect", &CloseSelectLevel::CloseLevelSelect);
}

void CloseSelectLevel::CloseLevelSelect() {
  PressFeedback::ClickAndVibrate(*this);
  if (auto wheel = find<ScrollMechanic>()) logLine(std::to_string(wheel->GetCurrentValue()));
}

}  // namespace game
