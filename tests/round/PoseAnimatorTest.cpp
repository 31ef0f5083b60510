// The chicken template's poses, driven by its Animator's switches.
#include <gtest/gtest.h>

#include "session/GameSession.h"
#include "engine/Engine.h"
#include "round/PoseAnimator.h"
#include "round/PWChicken.h"

namespace {

// Searches depth first and returns the first match by name, without testing `under` itself; null
// when nothing below it carries the name.
engine::SceneObject* part(engine::SceneObject& under, const std::string& name) {
  for (auto& c : under.children()) {
    if (c->name == name) return c.get();
    if (auto* d = part(*c, name)) return d;
  }
  return nullptr;
}

struct PosedChicken {
  // The lambda runs at once because the resources path must be in the options before the session
  // is constructed.
  game::GameSession session{[] {
    game::SessionOptions o;
    o.resources = WOBBLET_RESOURCES_BUILD;
    return o;
  }()};
  engine::SceneObject* root = nullptr;
  PosedChicken() {
    root = session.engine().instantiate("PW/PWCore/Chicken").get();
    session.frame(1.f / 60.f);
  }
  // Switches on only, so a test that wants another pose from rest takes a new PosedChicken.
  void set(const std::string& parameter) { root->getComponent<engine::Animator>()->setBool(parameter, true); }
  void run(float seconds) {
    // Steps whole frames until the summed time reaches `seconds`: a span of 1/60 gives exactly one
    // frame, and a shorter one still gives one.
    for (float t = 0; t < seconds; t += 1.f / 60.f) session.frame(1.f / 60.f);
  }
};

}  // namespace

TEST(ChickenPoses, TheTemplateHasTheGamesChickenAndEveryPosedPart) {
  PosedChicken c;
  ASSERT_NE(c.root, nullptr);
  EXPECT_NE(c.root->getComponent<game::PWChicken>(), nullptr);
  EXPECT_NE(c.root->getComponent<engine::Animator>(), nullptr);
  EXPECT_NE(c.root->getComponent<game::PoseAnimator>(), nullptr);
  for (const char* name : {"Body", "Head", "Beak", "Comb", "WingL", "WingR", "LegL", "LegR"}) EXPECT_NE(part(*c.root, name), nullptr) << name;
}

TEST(ChickenPoses, SittingLowersTheBodyAndHidesTheLegs) {
  for (const char* parameter : {"Sitting", "Sit"}) {
    SCOPED_TRACE(parameter);
    PosedChicken c;
    // Read before the switch is set, so the drop is measured from this chicken's own height.
    const float standing = part(*c.root, "Body")->local.position.y;
    c.set(parameter);
    c.run(1.f);
    EXPECT_LT(part(*c.root, "Body")->local.position.y, standing - 0.1f);
    EXPECT_FALSE(part(*c.root, "LegL")->activeSelf());
    EXPECT_FALSE(part(*c.root, "LegR")->activeSelf());
  }
}

TEST(ChickenPoses, WalkingStepsTheLegsInTurn) {
  for (const char* parameter : {"Walking", "Checking"}) {
    SCOPED_TRACE(parameter);
    PosedChicken c;
    c.set(parameter);
    float widest = 0.f;
    bool opposite = true;
    for (int i = 0; i < 60; ++i) {
      c.run(1.f / 60.f);
      const float left = engine::eulerFromQuat(part(*c.root, "LegL")->local.rotation).x;
      const float right = engine::eulerFromQuat(part(*c.root, "LegR")->local.rotation).x;
      // Folds angles above 180 into negative ones, 350 into -10, so a small backward swing is not
      // taken for a huge one.
      auto signedAngle = [](float d) { return d > 180.f ? d - 360.f : d; };
      widest = std::max(widest, std::abs(signedAngle(left)));
      // Legs on the same side give a positive product: 20 and 20 fail, 20 and -20 pass. Left
      // angles within 5 degrees are skipped, as signs mean little near the crossing.
      if (std::abs(signedAngle(left)) > 5.f && signedAngle(left) * signedAngle(right) > 0.f) opposite = false;
    }
    EXPECT_GT(widest, 20.f);
    EXPECT_TRUE(opposite) << "one leg swings forward while the other swings back";
    EXPECT_TRUE(part(*c.root, "LegL")->activeSelf());
  }
}

TEST(ChickenPoses, PlayingPecksTheHeadWhileStandingOnItsLegs) {
  PosedChicken c;
  c.set("Playing");
  float deepest = 0.f;
  for (int i = 0; i < 120; ++i) {
    c.run(1.f / 60.f);
    const float pitch = engine::eulerFromQuat(part(*c.root, "Head")->local.rotation).x;
    // Readings of 180 or more tilt the other way, so 350 counts as 0 and not as the deepest peck.
    deepest = std::max(deepest, pitch < 180.f ? pitch : 0.f);
  }
  EXPECT_GT(deepest, 25.f);
  EXPECT_TRUE(part(*c.root, "LegL")->activeSelf());
}
