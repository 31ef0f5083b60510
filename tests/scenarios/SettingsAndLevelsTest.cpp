#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "engine/ui/Layout.h"
#include "flow/PWLevelManager.h"
#include "menu/ScrollMechanic.h"
#include "round/BitHelper.h"
#include "support/LaunchFixture.h"

namespace {

// The player's own way through the menu: every press and drag is a pointer event at the
// place the control is drawn, on a 1080 x 1920 screen.
class PlayerInTheMenu : public testsupport::LaunchFixture {
 protected:
  engine::Input& input() { return session->engine().input(); }
  glm::vec2 centreOf(const std::string& name, engine::SceneObject* within = nullptr) {
    auto* o = named(name, within);
    EXPECT_NE(o, nullptr) << name;
    return o ? engine::screenRectOf(*o).centre() : glm::vec2{};
  }
  void tap(const std::string& name, engine::SceneObject* within = nullptr) {
    const glm::vec2 at = centreOf(name, within);
    input().pressTouch(0, at);
    frame();
    input().releaseTouch(0);
    frames(2);
  }
  void dragWheelBy(float dy) {
    glm::vec2 at = centreOf("LevelWheel");
    input().pressTouch(0, at);
    frame();
    for (int i = 0; i < 24; ++i) {
      at.y += dy / 24.f;
      input().moveTouch(0, at);
      frame();
    }
    frames(8);
    input().releaseTouch(0);
    frames(150);  // lets it glide onto its row
  }
  int roundLevel() {
    EXPECT_TRUE(runUntil([&] { return scene() == "PWCore" && component<game::PWLevelManager>(); }, 2.f));
    frame();
    auto* levels = component<game::PWLevelManager>();
    return levels ? levels->CurrentL : -1;
  }
};

TEST_F(PlayerInTheMenu, PicksLevelThreeOnTheWheelClosesItAndPlaysIt) {
  store->setInt("score", 7);
  launchAndComeBackToTheMenu();
  tap("PWMainMenuLevels");
  ASSERT_TRUE(component<game::ScrollMechanic>());
  dragWheelBy(2 * 120.f + 25.f);
  EXPECT_EQ(component<game::ScrollMechanic>()->GetCurrentValue(), 2);
  tap("CloseButton");
  EXPECT_FALSE(component<game::ScrollMechanic>()) << "the wheel is gone";
  EXPECT_EQ(scene(), "PWMenu");
  tap("PWMainMenuPlay");
  EXPECT_EQ(roundLevel(), 3);
}

TEST_F(PlayerInTheMenu, WithEveryLevelPassedTheWheelStillOpensAndAPickedLevelPlays) {
  store->setInt("score", 51);
  launch();  // the boot's own Play finds no level left and says so, in the menu
  frames(30);
  EXPECT_TRUE(tagged("PWAlertViewCanvas")) << "the last level's alert, as before";
  tap("CloseButton");  // the alert's own
  ASSERT_FALSE(tagged("PWAlertViewCanvas"));
  tap("PWMainMenuLevels");
  auto* wheel = component<game::ScrollMechanic>();
  ASSERT_TRUE(wheel);
  EXPECT_EQ(wheel->countTotal, 50);
  dragWheelBy(4 * 120.f + 25.f);
  EXPECT_EQ(wheel->GetCurrentValue(), 4);
  tap("PlayButton");
  EXPECT_EQ(roundLevel(), 5);
}

TEST_F(PlayerInTheMenu, SoundSwitchedOffInTheSettingsSilencesTheGameAndSurvivesARelaunch) {
  launchAndComeBackToTheMenu();
  tap("PWMainMenuSettings");
  tap("SoundRow");
  EXPECT_EQ(store->getText("sound"), "off");
  tap("SettingsBack");
  journal->clear();
  tap("PWMainMenuPlay");
  ASSERT_GE(roundLevel(), 1);
  if (auto tutorial = tagged("TutView")) tap("CloseButton", tutorial.get());
  for (int i = 0; i < 6; ++i) {
    input().tapKey(engine::Key::Space);
    frames(20);
  }
  ASSERT_TRUE(component<game::BitHelper>());
  EXPECT_GE(component<game::BitHelper>()->CircC, 1.f) << "the round did run";
  frames(300);  // the round ends, its outcome sound would play
  EXPECT_TRUE(std::none_of(journal->begin(), journal->end(), [](const std::string& s) { return s.rfind("sound ", 0) == 0; }))
      << "the audio service played nothing";
  // A new launch on the same store keeps the choice, and the knob shows it.
  session.reset();
  launchAndComeBackToTheMenu();
  EXPECT_EQ(store->getText("sound"), "off");
  tap("PWMainMenuSettings");
  auto* knob = named("SoundSlider")->getComponent<engine::LayoutRect>();
  auto* off = named("SoundToggleOff")->getComponent<engine::LayoutRect>();
  EXPECT_GT(knob->anchoredPosition.x, off->anchoredPosition.x) << "at the off end";
}

}  // namespace
