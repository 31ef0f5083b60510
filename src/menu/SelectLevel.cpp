/*
 * A press runs ChooseLevel, registered here by name, which gives the click feedback and then
 * instantiates the wheel's template; start only copies the debug flag.
 */
#include "menu/SelectLevel.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "views/PressFeedback.h"

namespace game {

void SelectLevel::describe(engine::TypeBuilder<SelectLevel>& t) {
  t.field("DEBUG_MODE", &SelectLevel::DEBUG_MODE).method("ChooseLevel", &SelectLevel::ChooseLevel);
}

void SelectLevel::start() { copyDebugFlag(); }

void SelectLevel::ChooseLevel() {
  PressFeedback::ClickAndVibrate(*this);
  engine().instantiate(kWheelTemplate, {1.f, 1.f, 1.f});
}

}  // namespace game
