/*
 * Scales the bar's image sideways to the loader's progress plus a growing bonus. The image and the
 * loader are looked up once at start; update then reads the loader each frame, and Reset returns
 * fill and bonus to their first values.
 */
#include "loading/PWProgressBar.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/ui/Layout.h"
#include "loading/PWLoading.h"
#include "state/PWPreferences.h"

namespace game {

void PWProgressBar::describe(engine::TypeBuilder<PWProgressBar>& t) {
  t.field("progress", &PWProgressBar::progress)
      .field("DEBUG_MODE", &PWProgressBar::DEBUG_MODE)
      .method("Reset", &PWProgressBar::Reset);
}

void PWProgressBar::start() {
  copyDebugFlag();
  trace("Start");
  if (auto* own = object().getComponent<engine::Image>()) image = own->ref<engine::Image>();
  setFill(progress);
  loading = find<PWLoading>();
}

void PWProgressBar::update() {
  // The bonus grows even while the loader is missing or not reporting, and reaches 0.6 after about
  // 60 frames.
  progressFactor = std::min(progressFactor + kBonusStep, kBonusCap);
  auto* loader = loading.lock();
  if (!loader || !loader->progessUpdates) return;
  progress = loader->GetLoadingProgress() + progressFactor;
  trace("Progress: " + std::to_string(progress));
  setFill(progress);
}

void PWProgressBar::Reset() {
  trace("Reset");
  progress = kInitialFill;
  progressFactor = 0.f;
  setFill(progress);
}

void PWProgressBar::setFill(float fill) {
  if (auto* i = image.lock()) i->object().local.scale.x = fill;
}

}  // namespace game
