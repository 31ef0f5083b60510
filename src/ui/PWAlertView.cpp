/*
 * Shows a one-button message or a waiting overlay by copying a template and filling in its texts.
 * Views are found again by tag, not through the component that made them, so each create call
 * first destroys the tagged view of its own kind. In the launch scene both create calls return
 * before they touch any view. The message's button leads to CloseView, which clears both kinds.
 */
#include "ui/PWAlertView.h"

#include "app/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/ui/Layout.h"
#include "feedback/PWAudioManager.h"
#include "feedback/PWVibrationManager.h"

namespace game {

namespace {

// Depth first, this object included.
template <class T, class Pred>
T* firstInTree(engine::SceneObject& root, Pred pred) {
  // An object's own components are tested before its children, so a match higher up a branch wins
  // over a deeper one.
  for (auto& c : root.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && pred(*t)) return t;
  for (auto& child : root.children())
    if (auto* t = firstInTree<T>(*child, pred)) return t;
  return nullptr;
}

}  // namespace

void PWAlertView::describe(engine::TypeBuilder<PWAlertView>& t) { t.method("CloseAlertView", &PWAlertView::CloseAlertView); }

bool PWAlertView::inLaunchScene() const { return engine().sceneName() == "PWSplash"; }

void PWAlertView::destroyTagged(const char* tag) {
  if (auto o = findWithTag(tag)) engine().destroy(*o);
}

void PWAlertView::vibrate() {
  if (auto v = find<PWVibrationManager>()) v->LightVibrate();
}

void PWAlertView::CreateAlertView(const std::string& title, const std::string& closeTitle) {
  copyDebugFlag(*this, pwP, DEBUG_MODE);
  if (inLaunchScene()) return;
  destroyTagged("PWAlertViewCanvas");
  auto copy = engine().instantiate(kAlertTemplate, {1.f, 1.f, 1.f});
  if (copy) {
    liveAlert_ = copy;
    if (auto* rect = copy->getComponent<engine::LayoutRect>()) {
      rect->anchorMin = {0.f, 0.f};
      rect->anchorMax = {1.f, 1.f};
      rect->pivot = {0.5f, 0.5f};
    }
    // The message label is the first one with rich text on; a template with that switch on an
    // earlier label would get the title there.
    if (auto* message = firstInTree<engine::TextLabel>(*copy, [](auto& l) { return l.richText; })) message->text = title;
    if (auto* button = firstInTree<engine::Button>(*copy, [](auto&) { return true; })) {
      if (auto* caption = firstInTree<engine::TextLabel>(button->object(), [](auto&) { return true; }))
        caption->text = closeTitle;
      // The action holds a Ref and locks it on each press, so a press after this component is gone
      // does nothing.
      auto self = ref<PWAlertView>();
      button->addAction([self] {
        if (auto* me = self.lock()) me->CloseView();
      });
    }
  } else if (DEBUG_MODE) {
    logLine("Null prefab resource");
  }
  vibrate();
}

void PWAlertView::CloseView() {
  ClearAlerts();
  if (auto audio = find<PWAudioManager>()) audio->PlayButtonClickForwardSound();
  destroyTagged("PWAlertViewCanvas");
}

void PWAlertView::CreateProgressView(const std::string& loadingViewText) {
  if (inLaunchScene()) return;
  destroyTagged("PWLoadingViewCanvas");
  auto copy = engine().instantiate(kProgressTemplate, {1.f, 1.f, 1.f});
  if (copy) copy->name = "PWLoadingViewCanvas";
  if (auto label = findWithTag("PWAlertViewCanvasLabel"))
    if (auto* text = label->getComponent<engine::TextLabel>()) text->text = loadingViewText;
  vibrate();
}

void PWAlertView::ClearAlerts() {
  try {
    destroyTagged("PWLoadingViewCanvas");
    destroyTagged("PWAlertViewCanvas");
  } catch (const std::exception& e) {
    if (DEBUG_MODE) logLine(std::string("e: ") + e.what());
  }
}

// Gives sound and vibration only; taking the views down is the work of CloseView and ClearAlerts.
void PWAlertView::CloseAlertView() {
  if (auto audio = find<PWAudioManager>()) audio->PlayButtonClickForwardSound();
  if (auto v = find<PWVibrationManager>()) v->LightVibrate();
}

}  // namespace game
