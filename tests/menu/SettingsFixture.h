/*
 * Test fixture for the settings menu: it starts from a later visit to the main menu and drives the
 * view by pressing its named buttons. Feedback and state are then read back from the store, the
 * alert and the layout of the knobs. The expected end of a knob's slide is worked out from the
 * sizes of its track, so the tests hold no fixed coordinates. Call openSettings() before reading
 * knobs, since opening the view is what places them.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "menu/PWSettingsMenu.h"
#include "support/LaunchFixture.h"

namespace settingstest {

// The menu of a later visit, with the settings view reachable through its own buttons.
class SettingsFixture : public testsupport::LaunchFixture {
 protected:
  void SetUp() override { launchAndComeBackToTheMenu(); }

  engine::Button* buttonOn(const std::string& objectName) {
    auto* o = named(objectName);
    return o ? o->getComponent<engine::Button>() : nullptr;
  }
  // A missing button ends only this helper: the failure is recorded, but the calling test runs on.
  void press(const std::string& objectName) {
    auto* b = buttonOn(objectName);
    ASSERT_NE(b, nullptr) << objectName;
    b->press();
  }
  void openSettings() {
    press("PWMainMenuSettings");
    frame();
  }
  engine::SceneObject* view() { return named("PWSettingsView"); }
  game::PWSettingsMenu* menu() { return component<game::PWSettingsMenu>(); }
  // The knob's x in its row's units.
  float knobX(const std::string& prefix) {
    return named(prefix + "Slider")->getComponent<engine::LayoutRect>()->anchoredPosition.x;
  }
  float onTarget(const std::string& prefix) { return target(prefix, "ToggleOn", -1.f); }
  float offTarget(const std::string& prefix) { return target(prefix, "ToggleOff", 1.f); }
  std::string text(const std::string& key) { return store->getText(key); }
  std::string alertText() {
    frame();
    auto alert = tagged("PWAlertViewCanvas");
    return alert ? named("Message", alert.get())->getComponent<engine::TextLabel>()->text : "";
  }
  // The object's place among its siblings; the last is drawn on top.
  static size_t drawIndex(const engine::SceneObject& o) {
    const auto& siblings = o.parent()->children();
    for (size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == &o) return i;
    return siblings.size();
  }

 private:
  // Side is -1 for on (left) and 1 for off (right). With a track at x 0 and 100 wide and a knob 40
  // wide, on is 0 - (50 + 2 - 20) = -32, so the knob's left edge at -52 overhangs the track by 2.
  float target(const std::string& prefix, const char* part, float side) {
    auto* bg = named(prefix + part)->getComponent<engine::LayoutRect>();
    auto* knob = named(prefix + "Slider")->getComponent<engine::LayoutRect>();
    return bg->anchoredPosition.x + side * (bg->size.x * 0.5f + 2.f - knob->size.x * 0.5f);
  }
};

}  // namespace settingstest
