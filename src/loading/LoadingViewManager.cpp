#include "loading/LoadingViewManager.h"

#include "engine/data/Registry.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Layout.h"

namespace game {

void LoadingViewManager::describe(engine::TypeBuilder<LoadingViewManager>& t) {
  t.field("SplashImage", &LoadingViewManager::SplashImage).method("FadeInSplash", &LoadingViewManager::FadeInSplash);
}

float LoadingViewManager::easeInCirc(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return 1.f - std::sqrt(1.f - t * t);
}

void LoadingViewManager::FadeInSplash() {
  auto* splash = SplashImage.lock();
  if (!splash) return;
  splash->setActive(true);
  if (auto* image = splash->getComponent<engine::Image>()) startRoutine(fadeOut(image->color.a));
}

engine::Routine LoadingViewManager::fadeOut(float from) {
  for (float elapsed = 0.f; elapsed < kFadeSeconds;) {
    co_await engine::nextFrame();
    elapsed += time().deltaTime;
    auto* splash = SplashImage.lock();
    auto* image = splash ? splash->getComponent<engine::Image>() : nullptr;
    if (!image) co_return;
    image->color.a = from * (1.f - easeInCirc(elapsed / kFadeSeconds));
  }
}

}  // namespace game
