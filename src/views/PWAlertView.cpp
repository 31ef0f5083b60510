/*
 * Shows the alert and the waiting overlay, and finds them again by tag, so any instance can clear
 * what another one put up. Show is the usual path: it adds a component, clears both kinds of view,
 * then creates the message. CreateAlertView loads and checks the template, fillAlert writes the
 * texts and binds the button, and a press runs CloseView. Both create calls do nothing to the
 * views in the launch scene.
 */
#include "views/PWAlertView.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/scene/NamedOperation.h"
#include "engine/data/Template.h"
#include "engine/ui/Layout.h"
#include "views/PressFeedback.h"

namespace game {

namespace {

// Depth first, this object included.
template <class T, class Pred>
T* firstInTree(engine::SceneObject& root, Pred pred) {
  for (auto& c : root.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && pred(*t)) return t;
  for (auto& child : root.children())
    if (auto* t = firstInTree<T>(*child, pred)) return t;
  return nullptr;
}

// Leaves the root itself out of the search, so the button's caption is taken from a label beneath
// it and not from one on the button's own object.
template <class T>
T* firstBelow(engine::SceneObject& root) {
  for (auto& child : root.children())
    if (auto* t = firstInTree<T>(*child, [](auto&) { return true; })) return t;
  return nullptr;
}

}  // namespace

void PWAlertView::describe(engine::TypeBuilder<PWAlertView>& t) {
  t.method("CloseAlertView", &PWAlertView::CloseAlertView)
      .method("ClearAlerts", &PWAlertView::ClearAlerts)
      .method("FadeInSplash", &PWAlertView::FadeInSplash);
}

PWAlertView& PWAlertView::Show(engine::SceneObject& host, const std::string& message) {
  // Each call adds one more component to the host; the earlier ones stay, and only their views are
  // cleared.
  auto& view = host.addComponent<PWAlertView>();
  view.ClearAlerts();
  view.CreateAlertView(message, "close");
  return view;
}

bool PWAlertView::inLaunchScene() const { return engine().sceneName() == kLaunchScene; }

void PWAlertView::destroyTagged(const char* tag) {
  if (auto o = findWithTag(tag)) engine().destroy(*o);
}

void PWAlertView::vibrate() { PressFeedback::Vibrate(*this); }

void PWAlertView::SetAndStretchToParentSize(engine::LayoutRect& _mRect) {
  _mRect.anchorMin = {0.f, 0.f};
  _mRect.anchorMax = {1.f, 1.f};
  _mRect.pivot = {0.5f, 0.5f};
}

void PWAlertView::CreateAlertView(const std::string& title, const std::string& closeTitle) {
  // Comes first because the missing-template line below is written only when DEBUG_MODE is on.
  copyDebugFlag();
  if (inLaunchScene()) return;
  destroyTagged(kAlertTag);
  // Loaded as data before it is instantiated, so that the number of roots can be checked; a failed
  // load and a wrong count both end in the null branch.
  PWAlertViewObj = engine().resources().loadTemplate(kAlertTemplate);
  // A scene file has several roots: it is not a view template.
  if (PWAlertViewObj && PWAlertViewObj->roots.size() != 1) PWAlertViewObj = nullptr;
  engine::Ref<engine::SceneObject> copy;
  if (PWAlertViewObj) copy = engine().instantiate(*PWAlertViewObj, {1.f, 1.f, 1.f});
  if (copy) {
    liveAlert_ = copy;
    fillAlert(*copy, title, closeTitle);
  } else if (DEBUG_MODE) {
    logLine("Null prefab resource");
  }
  vibrate();
}

void PWAlertView::fillAlert(engine::SceneObject& copy, const std::string& title, const std::string& closeTitle) {
  if (auto* rect = copy.getComponent<engine::LayoutRect>()) SetAndStretchToParentSize(*rect);
  // The message goes to the first label with rich text on, so the template must not have such a
  // label ahead of it.
  if (auto* message = firstInTree<engine::TextLabel>(copy, [](auto& l) { return l.richText; })) message->text = title;
  auto* button = firstInTree<engine::Button>(copy, [](auto&) { return true; });
  if (!button) return;
  if (auto* caption = firstBelow<engine::TextLabel>(button->object())) caption->text = closeTitle;
  // The button can outlive this component, so the action locks a Ref at press time instead of
  // keeping a bare pointer.
  auto self = ref<PWAlertView>();
  button->addAction([self] {
    if (auto* me = self.lock()) me->CloseView();
  });
}

void PWAlertView::CloseView() {
  // Closing the message takes a waiting overlay down too, as both tags are cleared.
  ClearAlerts();
  PressFeedback::Click(*this);
  destroyTagged(kAlertTag);
}

void PWAlertView::CreateProgressView(const std::string& loadingViewText) {
  if (inLaunchScene()) return;
  destroyTagged(kProgressTag);
  if (auto copy = engine().instantiate(kProgressTemplate, {1.f, 1.f, 1.f})) copy->name = kProgressTag;
  // The label is looked up by its own tag, not inside the copy; without that tag the overlay keeps
  // the template's text.
  if (auto label = findWithTag(kProgressLabelTag))
    if (auto* text = label->getComponent<engine::TextLabel>()) text->text = loadingViewText;
  vibrate();
}

void PWAlertView::ClearAlerts() {
  try {
    destroyTagged(kProgressTag);
    destroyTagged(kAlertTag);
  } catch (const std::exception& e) {
    // Under Show this can run before the debug flag has been copied; the trace is then silent, but
    // the crash reporter still gets the error.
    traceCaught(e, "e: ");
  }
}

// The splash belongs to the loading views, which stand above the alert views.
void PWAlertView::FadeInSplash() { engine::callNamedOperation(engine(), "LoadingViewManager", "FadeInSplash"); }

void PWAlertView::CloseAlertView() { PressFeedback::ClickAndVibrate(*this); }

}  // namespace game
