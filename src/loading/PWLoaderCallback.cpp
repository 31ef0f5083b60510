/*
 * Calls the loader once, from the first update. The flag drops before the lookup, so a loader that
 * is not found then is not looked for again.
 */
#include "loading/PWLoaderCallback.h"

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "loading/PWLoading.h"
#include "state/PWPreferences.h"

namespace game {

void PWLoaderCallback::describe(engine::TypeBuilder<PWLoaderCallback>& t) {
  t.field("DEBUG_MODE", &PWLoaderCallback::DEBUG_MODE);
}

void PWLoaderCallback::start() {
  copyDebugFlag();
  trace("Start");
}

void PWLoaderCallback::update() {
  if (!isFirstUpdate) return;
  isFirstUpdate = false;
  if (auto loader = find<PWLoading>()) loader->LoaderCallback();
}

}  // namespace game
