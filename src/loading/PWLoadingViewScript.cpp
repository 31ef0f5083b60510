/*
 * Tints the loading scene to match the last round's result. At start it reads the stored scene
 * number and result, then hands a pass or fail background to colourFor, which also whitens the bar
 * and text and hides the logo.
 */
#include "loading/PWLoadingViewScript.h"

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"
#include "engine/store/Store.h"
#include "engine/ui/Layout.h"
#include "state/StoredKeys.h"

namespace game {

void PWLoadingViewScript::describe(engine::TypeBuilder<PWLoadingViewScript>& t) {
  t.field("cam", &PWLoadingViewScript::cam)
      .field("logo", &PWLoadingViewScript::logo)
      .field("loadingBar", &PWLoadingViewScript::loadingBar)
      .field("loadingText", &PWLoadingViewScript::loadingText);
}

void PWLoadingViewScript::start() {
  const int32_t sceneNumber = store().getInt(stored::SceneNumber);
  const std::string result = store().getText(stored::LastLevelResult);
  // With another scene number, or a result that is neither pass nor fail, the scene keeps its
  // laid-out look.
  if (sceneNumber != 3) return;
  if (result == "pass") colourFor(kPassBackground);
  else if (result == "fail") colourFor(kFailBackground);
}

// Each reference is locked on its own, so a missing part skips only its own step.
void PWLoadingViewScript::colourFor(const glm::vec4& background) {
  const glm::vec4 white{1.f};
  if (auto* bar = loadingBar.lock())
    if (auto* image = bar->getComponent<engine::Image>()) image->color = white;
  if (auto* text = loadingText.lock())
    if (auto* label = text->getComponent<engine::TextLabel>()) label->color = white;
  if (auto* l = logo.lock()) l->setActive(false);
  if (auto* c = cam.lock())
    if (auto* camera = c->getComponent<engine::Camera>()) camera->background = background;
}

}  // namespace game
