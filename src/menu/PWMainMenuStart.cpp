/*
 * Registers a component type that exposes no fields or methods.
 */
#include "menu/PWMainMenuStart.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"

namespace game {

void PWMainMenuStart::describe(engine::TypeBuilder<PWMainMenuStart>& t) { (void)t; }

}  // namespace game
