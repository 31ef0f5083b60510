/*
 * Checks the fade of the splash, from its easing curve to what becomes of it when the scene
 * changes. FadeInSplash switches the splash on at its own opacity and each later frame lowers it,
 * reaching zero after half a second. The tests step the engine by hand and compare opacities with
 * the curve, first for a single image, then for a panel with a logo and a title, and last across
 * the load of a round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "loading/LoadingViewManager.h"
#include "session/GameSession.h"

TEST(SplashFade, EasesInCircularlyFromItsOpacityToNothingInHalfASecond) {
  struct Case {
    float t, eased;
  };
  // Half way the curve gives 1 - sqrt(1 - 0.25), about 0.134. An input of 2 is held at 1, where
  // the bare formula would take the root of a negative number.
  for (const Case& c : std::vector<Case>{{0.f, 0.f}, {0.5f, 1.f - std::sqrt(0.75f)}, {1.f, 1.f}, {2.f, 1.f}})
    EXPECT_FLOAT_EQ(game::LoadingViewManager::easeInCirc(c.t), c.eased);

  game::GameSession session{game::SessionOptions{}};
  auto& e = session.engine();
  auto& splash = e.createObject("Splash");
  auto& image = splash.addComponent<engine::Image>();
  image.color.a = 0.8f;
  splash.setActive(false);
  auto& manager = e.createObject("Manager").addComponent<game::LoadingViewManager>();
  manager.SplashImage = splash.ref();
  manager.FadeInSplash();
  EXPECT_TRUE(splash.activeSelf());
  float last = image.color.a;
  for (int i = 0; i < 15; ++i) {
    e.frame(1.f / 60.f);
    EXPECT_LE(image.color.a, last);
    last = image.color.a;
  }
  // Fifteen frames are 0.25 s. A straight fade from 0.8 would be at 0.4 by now, while the curve
  // has taken off only about 13 percent.
  EXPECT_GT(image.color.a, 0.4f) << "an ease-in keeps most of the opacity at the half-way mark";
  // Brings the total to 35 frames, about 0.58 s, which is past the end of the fade.
  for (int i = 0; i < 20; ++i) e.frame(1.f / 60.f);
  EXPECT_FLOAT_EQ(image.color.a, 0.f);
}

namespace {

// A splash canvas laid out as the menu's: a coloured panel with a logo and a title on it.
struct SplashOnItsCanvas {
  // Each object is the parent of the next, so the three references must stay declared in this
  // order: members are initialised as declared, not as listed here.
  explicit SplashOnItsCanvas(engine::Engine& e)
      : canvas(e.createObject("SplashCanvas")),
        splash(e.createObject("SplashImage", &canvas)),
        logo(e.createObject("Logo", &splash)) {
    canvas.addComponent<engine::Canvas>();
    panel = &splash.addComponent<engine::Image>();
    logoImage = &logo.addComponent<engine::Image>();
    title = &logo.addComponent<engine::TextLabel>();
    // Starts at half opacity, to tell a fade that scales each part from one that gives all parts
    // the same value.
    title->color.a = 0.5f;
    splash.setActive(false);
    // Sits on the canvas, which stays active while the splash below it is still switched off.
    manager = &canvas.addComponent<game::LoadingViewManager>();
    manager->SplashImage = splash.ref();
  }
  engine::SceneObject& canvas;
  engine::SceneObject& splash;
  engine::SceneObject& logo;
  engine::Image* panel = nullptr;
  engine::Image* logoImage = nullptr;
  engine::TextLabel* title = nullptr;
  game::LoadingViewManager* manager = nullptr;
};

}  // namespace

TEST(SplashFade, TheLogoFadesWithItsPanelStepByStepOverHalfASecond) {
  game::GameSession session{game::SessionOptions{}};
  auto& e = session.engine();
  SplashOnItsCanvas s(e);
  s.manager->FadeInSplash();
  constexpr float dt = 1.f / 16.f;  // eight frames, with no rounding in the clock
  for (int step = 1; step <= 8; ++step) {
    e.frame(dt);
    // After step 4 half the time has gone: the panel and logo should be at about 0.866 and the
    // title at 0.433.
    const float expected = 1.f - game::LoadingViewManager::easeInCirc(static_cast<float>(step) * dt / 0.5f);
    SCOPED_TRACE(step);
    EXPECT_NEAR(s.panel->color.a, expected, 1e-4f);
    EXPECT_NEAR(s.logoImage->color.a, expected, 1e-4f) << "the logo fades with its panel";
    EXPECT_NEAR(s.title->color.a, 0.5f * expected, 1e-4f) << "each part from its own opacity";
  }
  EXPECT_FLOAT_EQ(s.panel->color.a, 0.f);
}

TEST(SplashFade, TheSplashStaysUpAcrossTheFirstRoundsLoadAndGoesWhenFadedOut) {
  game::GameSession session{game::SessionOptions{}};
  auto& e = session.engine();
  session.frame(1.f / 60.f);  // the services object is up, as after the launch
  SplashOnItsCanvas s(e);
  // A reference that can be asked later whether the canvas still exists. The plain pointers in s
  // cannot tell, so the check on it has to come before the panel is read.
  auto canvas = s.canvas.ref();
  s.manager->FadeInSplash();
  e.frame(1.f / 60.f);
  ASSERT_TRUE(session.startRound(1));  // the scene changes under the splash
  e.frame(1.f / 60.f);
  ASSERT_TRUE(canvas.lock()) << "the splash survived the scene change";
  EXPECT_GT(s.panel->color.a, 0.8f) << "and is still mostly up";
  for (int i = 0; i < 30; ++i) e.frame(1.f / 60.f);
  EXPECT_FALSE(canvas.lock()) << "once faded out, the splash is gone";
}
