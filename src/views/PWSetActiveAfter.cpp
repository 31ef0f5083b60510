/*
 * Each enabling starts a new wait under a higher number; when a wait ends, it acts only if its
 * number is still the latest.
 */
#include "views/PWSetActiveAfter.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"

namespace game {

void PWSetActiveAfter::describe(engine::TypeBuilder<PWSetActiveAfter>& t) {
  t.field("value", &PWSetActiveAfter::value).field("time", &PWSetActiveAfter::time);
}

void PWSetActiveAfter::onEnable() { startRoutine(setAfter(++enables_)); }

engine::Routine PWSetActiveAfter::setAfter(uint64_t generation) {
  co_await engine::wait(time);
  if (generation == enables_) object().setActive(value);
}

}  // namespace game
