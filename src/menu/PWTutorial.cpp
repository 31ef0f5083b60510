/*
 * Keeps an element swinging by a chain of routines: AnimateLoop picks the next end and starts
 * moveHeight, which calls AnimateLoop again when it arrives. Each outside call starts another
 * chain of its own, so one call per element is enough.
 */
#include "menu/PWTutorial.h"

#include "engine/data/Registry.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Layout.h"

namespace game {

void PWTutorial::describe(engine::TypeBuilder<PWTutorial>& t) {
  t.field("startOnEnable", &PWTutorial::startOnEnable)
      .field("uiUnitsPerHeight", &PWTutorial::uiUnitsPerHeight)
      .method("AnimateLoop", &PWTutorial::AnimateLoop);
}

float PWTutorial::height() const {
  // An anchored y of 80 reads as height 2 at the default 40; setHeight must stay the inverse of
  // this.
  if (auto* rect = object().getComponent<engine::LayoutRect>()) return rect->anchoredPosition.y / uiUnitsPerHeight;
  return object().position().y;
}

void PWTutorial::setHeight(float y) {
  if (auto* rect = object().getComponent<engine::LayoutRect>()) {
    rect->anchoredPosition.y = y * uiUnitsPerHeight;
    return;
  }
  glm::vec3 at = object().position();
  at.y = y;
  object().setPosition(at);
}

void PWTutorial::start() {
  if (startOnEnable) AnimateLoop();
}

void PWTutorial::AnimateLoop() {
  const float height = animateUpCheck_ ? 2.f : -2.f;
  animateUpCheck_ = !animateUpCheck_;
  startRoutine(moveHeight(height, animateTime_));
}

engine::Routine PWTutorial::moveHeight(float height, float seconds) {
  // The leg starts from wherever the element stands, so the first one may be shorter than the
  // four-unit legs after it.
  const float from = this->height();
  float elapsed = 0.f;
  while (elapsed < seconds) {
    co_await engine::nextFrame();
    elapsed += time().deltaTime;
    const float u = std::clamp(elapsed / seconds, 0.f, 1.f);
    const float eased = u * u * (3.f - 2.f * u);  // in and out, so the turn at each end is soft
    setHeight(from + (height - from) * eased);
  }
  AnimateLoop();
}

}  // namespace game
