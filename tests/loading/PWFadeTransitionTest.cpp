#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "loading/PWFadeTransition.h"
#include "flow/PWGameManager.h"
#include "session/GameSession.h"
#include "support/LaunchFixture.h"

namespace {

// The overlay as the scenes lay it out: a canvas tagged "Transition", folded away (scale 0)
// until a scene starts, with a cover panel and the transition's animator on it.
struct TransitionOverlay {
  explicit TransitionOverlay(engine::Engine& e) : overlay(e.createObject("PWTransition")), cover(e.createObject("Cover", &overlay)) {
    overlay.tag = game::PWFadeTransition::kTransitionTag;
    overlay.addComponent<engine::Canvas>();
    overlay.local.scale = glm::vec3(0.f);
    panel = &cover.addComponent<engine::Image>();
    panel->color = {0.1f, 0.1f, 0.2f, 1.f};
    animator = &overlay.addComponent<engine::Animator>();
    fade = &overlay.addComponent<game::PWFadeTransition>();
    fade->fadeSeconds = 0.25f;
  }
  engine::SceneObject& overlay;
  engine::SceneObject& cover;
  engine::Image* panel = nullptr;
  engine::Animator* animator = nullptr;
  game::PWFadeTransition* fade = nullptr;
};

}  // namespace

TEST(SceneFade, TheOverlayCoversTheSceneAtItsStartAndFadesAwayOnTime) {
  EXPECT_FLOAT_EQ(game::PWFadeTransition::overlayOpacity(0.f, 0.3f), 1.f);
  EXPECT_FLOAT_EQ(game::PWFadeTransition::overlayOpacity(0.15f, 0.3f), 0.5f);
  EXPECT_FLOAT_EQ(game::PWFadeTransition::overlayOpacity(0.3f, 0.3f), 0.f);
  EXPECT_FLOAT_EQ(game::PWFadeTransition::overlayOpacity(1.f, 0.f), 0.f) << "no fade at all";

  game::GameSession session{game::SessionOptions{}};
  auto& e = session.engine();
  TransitionOverlay t(e);
  constexpr float dt = 1.f / 16.f;
  e.frame(dt);  // the scene's first frame: the overlay is laid over it
  EXPECT_EQ(t.overlay.local.scale, glm::vec3(1.f));
  EXPECT_TRUE(t.animator->getBool(game::PWFadeTransition::kTrigger));
  EXPECT_FLOAT_EQ(t.panel->color.a, 1.f);
  float last = 1.f;
  for (int step = 1; step <= 3; ++step) {
    e.frame(dt);
    SCOPED_TRACE(step);
    EXPECT_NEAR(t.panel->color.a, game::PWFadeTransition::overlayOpacity(static_cast<float>(step) * dt, 0.25f), 1e-5f);
    EXPECT_LT(t.panel->color.a, last);
    last = t.panel->color.a;
  }
  e.frame(dt);  // 0.25 s: the fade is over
  EXPECT_EQ(t.overlay.local.scale, glm::vec3(0.f)) << "folded away";
  EXPECT_FLOAT_EQ(t.panel->color.a, 1.f) << "ready for the next scene as laid out";
  EXPECT_FALSE(t.animator->getBool(game::PWFadeTransition::kTrigger));
}

namespace {
class SceneFadeInTheGame : public testsupport::LaunchFixture {};
}  // namespace

// The fade never holds a scene up: the round plays from the frame its scene loads, under it.
TEST_F(SceneFadeInTheGame, EveryRoundAndTheMenuFadeInFromTheFrameTheyLoad) {
  launchAndComeBackToTheMenu();
  auto overlayUp = [&] {
    auto o = tagged(game::PWFadeTransition::kTransitionTag);
    return o && o->local.scale.x > 0.f;
  };
  frames(30);
  EXPECT_FALSE(overlayUp()) << "the menu's fade is over";
  ASSERT_TRUE(session->engine().find<game::PWFadeTransition>()) << "the menu has its own";
  // Play: the round's scene replaces the menu in this frame.
  for (auto* play : session->engine().findAll<engine::Button>())
    if (play->object().name == "PWMainMenuPlay") play->press();
  frame();
  ASSERT_EQ(scene(), "PWCore");
  frame();
  EXPECT_TRUE(component<game::PWGameManager>()) << "the round is there at once";
  EXPECT_TRUE(overlayUp()) << "under the fading overlay";
  frames(20);  // a third of a second
  EXPECT_FALSE(overlayUp());
}
