/*
 * Shows the splash, hangs its canvas under the loader when it can, and dims it frame by frame in a
 * routine. The routine works on a snapshot that pairs a reference to each drawn component with its
 * starting opacity. Every step is computed from that start, so rounding and frame rate do not
 * build up in the result.
 */
#include "loading/LoadingViewManager.h"

#include "engine/data/Registry.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "engine/ui/VectorIcon.h"
#include "loading/PWLoading.h"

namespace game {

void LoadingViewManager::describe(engine::TypeBuilder<LoadingViewManager>& t) {
  t.field("SplashImage", &LoadingViewManager::SplashImage).method("FadeInSplash", &LoadingViewManager::FadeInSplash);
}

// The clamp keeps the root's argument from going negative when the last frame overshoots. Halfway,
// t = 0.5 gives 1 - sqrt(0.75), about 0.13, so the splash is still 87% there.
float LoadingViewManager::easeInCirc(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return 1.f - std::sqrt(1.f - t * t);
}

LoadingViewManager::Faded LoadingViewManager::collect(engine::SceneObject& root) {
  Faded faded;
  std::vector<engine::SceneObject*> open{&root};
  while (!open.empty()) {
    engine::SceneObject* o = open.back();
    open.pop_back();
    if (auto* image = o->getComponent<engine::Image>()) faded.images.emplace_back(image->ref<engine::Image>(), image->color.a);
    if (auto* label = o->getComponent<engine::TextLabel>())
      faded.labels.emplace_back(label->ref<engine::TextLabel>(), label->color.a);
    if (auto* icon = o->getComponent<engine::VectorIcon>()) faded.icons.emplace_back(icon->ref<engine::VectorIcon>(), icon->color.a);
    for (auto& child : o->children()) open.push_back(child.get());
  }
  return faded;
}

void LoadingViewManager::setOpacity(const Faded& faded, float k) {
  for (auto& [image, from] : faded.images)
    if (auto* i = image.lock()) i->color.a = from * k;
  for (auto& [label, from] : faded.labels)
    if (auto* l = label.lock()) l->color.a = from * k;
  for (auto& [icon, from] : faded.icons)
    if (auto* v = icon.lock()) v->color.a = from * k;
}

// Only a root moves: a splash set inside another view stays where it was put.
void LoadingViewManager::keepAcrossSceneLoads() {
  auto* loader = find<PWLoading>().lock();
  if (!loader || object().parent()) return;
  object().setParent(&loader->object(), false);
}

void LoadingViewManager::FadeInSplash() {
  auto* splash = SplashImage.lock();
  if (!splash) return;
  splash->setActive(true);
  keepAcrossSceneLoads();
  startRoutine(fadeOut(collect(*splash)));
}

engine::Routine LoadingViewManager::fadeOut(Faded faded) {
  for (float elapsed = 0.f; elapsed < kFadeSeconds;) {
    co_await engine::nextFrame();
    elapsed += time().deltaTime;
    // The splash can be destroyed while the routine waits for a frame; the fade then ends without
    // destroying this object.
    if (!SplashImage.lock()) co_return;
    setOpacity(faded, 1.f - easeInCirc(elapsed / kFadeSeconds));
  }
  // Only a canvas sitting directly under the loader is destroyed. One left in another view stays,
  // with its splash at opacity 0.
  if (object().parent() && object().parent()->getComponent<PWLoading>()) engine().destroy(object());
}

}  // namespace game
