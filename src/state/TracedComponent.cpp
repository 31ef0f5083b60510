/*
 * Gives components a shared way to log: trace obeys the component's own debug flag, while a caught
 * error reaches the crash reporter whatever that flag says.
 */
#include "state/TracedComponent.h"

#include "engine/Engine.h"
#include "state/PWPreferences.h"

namespace game {

void TracedComponent::copyDebugFlag() {
  pwP = find<PWPreferences>();
  if (auto* prefs = pwP.lock()) DEBUG_MODE = prefs->DEBUG_MODE;
}

void TracedComponent::trace(const std::string& line) const {
  if (DEBUG_MODE) logLine(line);
}

void TracedComponent::traceCaught(const std::exception& error, const std::string& prefix) const {
  trace(prefix + error.what());
  engine().reportCaught(*this, error.what());
}

}  // namespace game
