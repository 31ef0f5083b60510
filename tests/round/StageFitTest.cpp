// The round's framing follows the screen and the rings: a narrow screen or a wider ring widens
// the view, and the view comes back when they do. It is worked out again only on a change.
#include "round/StageFit.h"

#include "engine/render/Renderers.h"
#include "round/RoundFixture.h"

namespace {

class StageFitTest : public RoundFixture {
 protected:
  void SetUp() override {
    startStoredLevel(1);
    frame();
    fit = session->engine().find<game::StageFit>().lock();
    camera = session->engine().find<engine::Camera>().lock();
    ASSERT_NE(fit, nullptr);
    ASSERT_NE(camera, nullptr);
    ring = session->engine().findWithTag("CircCentreRef").lock();
    ASSERT_NE(ring, nullptr);
    fittedAtStart = camera->fieldOfView;
  }
  float fovAfterAFrame() {
    frame();
    return camera->fieldOfView;
  }
  // A second, wider ring round the level's own.
  engine::MeshRenderer& addRing(float radius) {
    engine::SceneObject& o = session->engine().createObject("WideRing");
    o.setPosition(ring->position());
    auto& mesh = o.addComponent<engine::MeshRenderer>();
    mesh.shape = "ring";
    mesh.size = {radius, 0.03f, radius};
    return mesh;
  }

  game::StageFit* fit = nullptr;
  engine::Camera* camera = nullptr;
  engine::SceneObject* ring = nullptr;
  float fittedAtStart = 0.f;
};

TEST_F(StageFitTest, TheViewFollowsTheScreensShape) {
  auto& e = session->engine();
  struct Case {
    int width, height;
  };
  // Narrower and narrower: never a narrower view than before; then back to where it began.
  float previous = fittedAtStart;
  for (Case c : {Case{720, 1920}, Case{540, 1920}, Case{400, 1920}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    e.screenWidth = c.width;
    e.screenHeight = c.height;
    const float fov = fovAfterAFrame();
    EXPECT_GE(fov, previous);
    previous = fov;
  }
  EXPECT_GT(previous, fittedAtStart) << "a screen this narrow needs a wider view";
  e.screenWidth = 1080;
  e.screenHeight = 1920;
  EXPECT_FLOAT_EQ(fovAfterAFrame(), fittedAtStart);
  e.screenHeight = 1080;  // a broad screen: the scene's own view, never narrower
  EXPECT_LE(fovAfterAFrame(), fittedAtStart);
}

TEST_F(StageFitTest, ARingThatComesGrowsMovesOrGoesChangesTheView) {
  engine::MeshRenderer& wide = addRing(4.f);
  const float withWide = fovAfterAFrame();
  EXPECT_GT(withWide, fittedAtStart) << "the new ring is wider than the screen";

  wide.size = {6.f, 0.03f, 6.f};
  const float grown = fovAfterAFrame();
  EXPECT_GT(grown, withWide);

  wide.object().setPosition(ring->position() + glm::vec3(3.f, 0.f, 0.f));
  EXPECT_GT(fovAfterAFrame(), grown) << "off to one side, it reaches further out";
  wide.object().setPosition(ring->position());
  EXPECT_FLOAT_EQ(fovAfterAFrame(), grown);

  wide.setEnabled(false);
  EXPECT_FLOAT_EQ(fovAfterAFrame(), fittedAtStart);
  wide.setEnabled(true);
  EXPECT_FLOAT_EQ(fovAfterAFrame(), grown);
  wide.object().setActive(false);
  EXPECT_FLOAT_EQ(fovAfterAFrame(), fittedAtStart);
  wide.object().setActive(true);
  EXPECT_FLOAT_EQ(fovAfterAFrame(), grown);

  session->engine().destroy(wide.object());
  frame();
  EXPECT_FLOAT_EQ(fovAfterAFrame(), fittedAtStart);
}

TEST_F(StageFitTest, AViewSetFromElsewhereIsFittedAgain) {
  session->engine().screenWidth = 400;
  const float fitted = fovAfterAFrame();
  camera->fieldOfView = 10.f;
  EXPECT_FLOAT_EQ(fovAfterAFrame(), fitted);
}

TEST_F(StageFitTest, FramesWithNothingNewAreNotFittedAgain) {
  const uint64_t before = fit->fittings();
  tap();  // bits moving onto and round the ring are not rings: the framing stays
  frames(60);
  EXPECT_EQ(fit->fittings(), before);
  EXPECT_FLOAT_EQ(camera->fieldOfView, fittedAtStart);
  session->engine().screenWidth = 500;
  frames(3);
  EXPECT_EQ(fit->fittings(), before + 1);
}

}  // namespace
