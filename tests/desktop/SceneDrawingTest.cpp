// Real pixels of a drawn round: the bits, the ring, the floor bar's outcome colours.
#include <cmath>

#include "DrawFixture.h"
#include "engine/Engine.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"

namespace {

// Plays short scripted rounds and checks the drawn pixels against the scene behind them: points of
// live objects are looked up on the screen and matched with the colours of their materials. A test
// starts a level, plays it to a chosen moment with a list of tap times, then reads objects through
// the session's engine. Tests that need an outcome step frames until the manager reports GameOver.
// The last test draws one scene with two drawers and compares the pixels. The walk here drops an
// inactive object together with everything below it.
std::vector<engine::SceneObject*> shownBits(engine::Engine& e) {
  std::vector<engine::SceneObject*> bits;
  std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
    if (!o.activeSelf()) return;
    if (auto* mesh = o.getComponent<engine::MeshRenderer>(); o.tag == "Bit" && mesh && mesh->enabled()) bits.push_back(&o);
    for (auto& c : o.children()) walk(*c);
  };
  for (auto& root : e.roots()) walk(*root);
  return bits;
}

}  // namespace

TEST_F(DrawnRound, EveryBitIsEggColouredWhereTheCameraSeesIt) {
  startLevel(1);
  playUntil(1.5, {0.5});  // one bit on the ring, the others waiting
  auto bits = shownBits(session->engine());
  ASSERT_GE(bits.size(), 3u);
  int seen = 0;
  for (engine::SceneObject* bit : bits) {
    auto pixel = pixelAt(bit->position());
    // Points without a pixel are skipped rather than failed, so the count after the loop is what
    // keeps the test from passing with nothing checked.
    if (!pixel) continue;
    ++seen;
    EXPECT_TRUE(shows(*pixel, rgb(*bit->getComponent<engine::MeshRenderer>())))
        << bit->name << " shows " << int(pixel->r) << "," << int(pixel->g) << "," << int(pixel->b);
  }
  EXPECT_GE(seen, 2);
}

TEST_F(DrawnRound, TheRingIsDrawnAlongItsOrbit) {
  startLevel(1);
  playUntil(0.3);
  auto round = session->engine().find<game::BitHelper>();
  ASSERT_TRUE(round);
  engine::SceneObject& centre = *round->target;
  auto* ring = centre.getComponent<engine::MeshRenderer>();
  ASSERT_TRUE(ring);
  int onRing = 0, samples = 0;
  // Steps of 15 degrees give 24 points in the XZ plane; at 90 degrees the point is the centre plus
  // size.z along Z. More than 12 of them must have a pixel. With all 24, at least 18 must show the
  // ring's colour.
  for (int a = 0; a < 360; a += 15) {
    const float r = glm::radians(static_cast<float>(a));
    const glm::vec3 p = centre.position() + glm::vec3(std::cos(r) * ring->size.x, 0.f, std::sin(r) * ring->size.z);
    auto pixel = pixelAt(p);
    if (!pixel) continue;
    ++samples;
    if (shows(*pixel, rgb(*ring), 40.f)) ++onRing;
  }
  ASSERT_GT(samples, 12);
  // Bits and the chicken may stand in front of a few points.
  EXPECT_GE(onRing, samples * 3 / 4) << onRing << " of " << samples;
}

// The pair holds the expected LevelPassed and the tap times in seconds. The list must not be
// empty, because the test plays on to just after its last tap.
class OutcomeColour : public DrawnRound, public ::testing::WithParamInterface<std::pair<bool, std::vector<double>>> {};

TEST_P(OutcomeColour, TheFloorBarTurnsToTheOutcomeMaterial) {
  const auto& [passes, taps] = GetParam();
  startLevel(1);
  playUntil(taps.back() + 0.1, taps);
  auto gm = session->engine().find<game::PWGameManager>();
  // The limit of 120 frames makes a round that never ends fail at the assertion below instead of
  // looping for ever.
  for (int i = 0; i < 120 && gm && !gm->GameOver; ++i) session->frame(dt);
  ASSERT_TRUE(gm && gm->GameOver);
  ASSERT_EQ(gm->LevelPassed, passes);
  session->frame(dt);
  auto round = session->engine().find<game::BitHelper>();
  auto bar = session->engine().findWithTag("Bar");
  ASSERT_TRUE(bar && round);
  const auto* mesh = bar->getComponent<engine::MeshRenderer>();
  const glm::vec3 expected = glm::vec3((passes ? round->PassColor : round->FailColor)->color);
  // The material is compared exactly before any pixel is read, so a failure further down points to
  // the drawing and not to the choice of material.
  ASSERT_EQ(glm::vec3(mesh->material->color), expected);
  // Points across the bar's top face, away from what stands on it.
  const glm::mat4 world = bar->worldMatrix();
  // u and v are fractions of the bar's size and half its height lifts the point to the top face: u
  // = -0.4, v = 0.2 gives (-0.4 * size.x, 0.5 * size.y, 0.2 * size.z). The world matrix then
  // applies the bar's own placing and its parents'. u leaves out 0, which makes 20 points in all.
  int matching = 0, samples = 0;
  for (float u : {-0.4f, -0.2f, 0.2f, 0.4f})
    for (float v : {-0.4f, -0.2f, 0.f, 0.2f, 0.4f}) {
      const glm::vec3 local(u * mesh->size.x, 0.5f * mesh->size.y, v * mesh->size.z);
      auto pixel = pixelAt(glm::vec3(world * glm::vec4(local, 1.f)));
      if (!pixel) continue;
      ++samples;
      if (shows(*pixel, expected)) ++matching;
    }
  ASSERT_GT(samples, 4);
  EXPECT_GE(matching, samples / 2) << matching << " of " << samples;
}

// Two taps 0.02 seconds apart must end in a fail, three taps a second apart in a pass.
INSTANTIATE_TEST_SUITE_P(Level1, OutcomeColour,
                         ::testing::Values(std::make_pair(false, std::vector<double>{0.5, 0.52}),
                                           std::make_pair(true, std::vector<double>{0.5, 1.5, 2.5})));

TEST_F(DrawnRound, AFailShakesTheCameraAndBreaksTheBitIntoFallingFragments) {
  startLevel(1);
  playUntil(0.62, {0.5, 0.6});  // the second bit arrives against the first and breaks
  auto gm = session->engine().find<game::PWGameManager>();
  for (int i = 0; i < 120 && gm && !gm->GameOver; ++i) session->frame(dt);
  ASSERT_TRUE(gm && gm->GameOver && !gm->LevelPassed);
  session->frame(dt);
  auto camera = session->engine().find<engine::Camera>();
  // The shake is measured as the gap between the eye of the view and the position of the camera's
  // object, so the two must differ while it lasts.
  EXPECT_GT(glm::length(view().eye - camera->object().position()), 1e-3f) << "the drawn eye is not shaken";
  std::vector<engine::SceneObject*> fragments;
  std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
    // Searching backwards from position 0 can match only at the very start, so this accepts names
    // that begin with "Fragment" and no others.
    if (o.name.rfind("Fragment", 0) == 0 && o.activeSelf()) fragments.push_back(&o);
    for (auto& c : o.children()) walk(*c);
  };
  for (auto& root : session->engine().roots()) walk(*root);
  ASSERT_FALSE(fragments.empty());
  // The same fragment is read again 20 frames later through the kept pointer, so it has to outlive
  // those frames.
  const float before = fragments.front()->position().y;
  for (int i = 0; i < 20; ++i) session->frame(dt);
  EXPECT_LT(fragments.front()->position().y, before - 0.05f);
}

TEST_F(DrawnRound, OneOrSeveralPaintHelpersDrawTheSameBusyFrame) {
  startLevel(50);  // the longest queue and the widest ring
  playUntil(1.3, {0.5, 0.8, 1.1, 1.12});  // bits on the ring, the last two meeting
  for (int i = 0; i < 10; ++i) session->frame(dt);
  std::string error;
  auto other = desktop::OffscreenSurface::create(kWidth, kHeight, error);
  ASSERT_TRUE(other) << error;
  const auto& root = session->engine().resources().root();
  desktop::FrameDrawer alone(root, 0), together(root, 3);
  // No frame is stepped between the two draws, as that would move the scene and the pictures could
  // differ for reasons other than the helpers.
  alone.draw(surface->surface(), session->engine());
  together.draw(other->surface(), session->engine());

  EXPECT_GT(alone.scene().trianglesDrawn(), 2000u) << "a busy frame: bits on the ring and waiting, fragments, the chicken";
  EXPECT_EQ(together.scene().trianglesDrawn(), alone.scene().trianglesDrawn());
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const SDL_Color p = surface->pixel(x, y), q = other->pixel(x, y);
      // Adds one for a pixel however many of its channels differ; alpha is not compared.
      differing += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  EXPECT_EQ(differing, 0);
}
