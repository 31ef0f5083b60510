/*
 * Uncovers a scene by fading out the tagged overlay. LoadLevel runs at start and can be called
 * again: it unfolds the overlay to full scale, raises the animator's flag and starts the routine.
 * The routine takes each panel's laid-out opacity, scales it by overlayOpacity every frame, then
 * folds the overlay and lowers the flag.
 */
#include "loading/PWFadeTransition.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"

namespace game {

namespace {

// Every panel of the overlay, at the opacity it was laid out with.
std::vector<std::pair<engine::Ref<engine::Image>, float>> fadeTransitionPanels(engine::SceneObject& overlay) {
  std::vector<std::pair<engine::Ref<engine::Image>, float>> panels;
  std::vector<engine::SceneObject*> open{&overlay};
  while (!open.empty()) {
    engine::SceneObject* o = open.back();
    open.pop_back();
    if (auto* image = o->getComponent<engine::Image>()) panels.emplace_back(image->ref<engine::Image>(), image->color.a);
    for (auto& child : o->children()) open.push_back(child.get());
  }
  return panels;
}

}  // namespace

void PWFadeTransition::describe(engine::TypeBuilder<PWFadeTransition>& t) {
  t.field("transitionDelayTime", &PWFadeTransition::transitionDelayTime)
      .field("fadeSeconds", &PWFadeTransition::fadeSeconds)
      .method("LoadLevel", &PWFadeTransition::LoadLevel);
}

void PWFadeTransition::awake() {
  if (auto* own = object().getComponent<engine::Animator>()) animator = own->ref<engine::Animator>();
}

void PWFadeTransition::start() { LoadLevel(); }

float PWFadeTransition::overlayOpacity(float elapsed, float fadeSeconds) {
  // A zero or negative length counts as already faded, which also avoids dividing by zero.
  if (fadeSeconds <= 0.f) return 0.f;
  const float t = std::clamp(elapsed / fadeSeconds, 0.f, 1.f);
  // With fadeSeconds 0.15, 0.0375 s in gives t = 0.25 and an opacity of about 0.84; 0.075 s gives
  // exactly half.
  return 1.f - t * t * (3.f - 2.f * t);  // eases in and out
}

void PWFadeTransition::LoadLevel() {
  if (auto overlay = findWithTag(kTransitionTag)) overlay->local.scale = glm::vec3(1.f);
  if (auto* a = animator.lock()) a->setBool(kTrigger, true);
  startRoutine(transition());
}

// The trigger's animation: the overlay fades out, then folds away (a zero scale draws nothing).
engine::Routine PWFadeTransition::transition() {
  auto overlay = findWithTag(kTransitionTag);
  if (!overlay) co_return;
  const auto panels = fadeTransitionPanels(*overlay);
  for (float elapsed = 0.f; elapsed < fadeSeconds;) {
    co_await engine::nextFrame();
    // Unscaled time lets the fade run on even when game time is slowed or stopped.
    elapsed += time().unscaledDeltaTime;
    const float k = overlayOpacity(elapsed, fadeSeconds);
    for (auto& [panel, from] : panels)
      if (auto* p = panel.lock()) p->color.a = from * k;
  }
  if (auto* o = overlay.lock()) {
    // Once folded the overlay draws nothing, so the panels can take back their laid-out opacity
    // unseen. Without that, the next LoadLevel would record zeros and fade an invisible overlay.
    o->local.scale = glm::vec3(0.f);
    for (auto& [panel, from] : panels)
      if (auto* p = panel.lock()) p->color.a = from;
  }
  if (auto* a = animator.lock()) a->setBool(kTrigger, false);
  // With the default values 0.85 s remain. The max keeps the wait at 0 when the fade is longer
  // than the delay.
  co_await engine::wait(std::max(0.f, transitionDelayTime - fadeSeconds));
}

}  // namespace game
