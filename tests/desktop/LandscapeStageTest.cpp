// On a wide screen the stage reaches both sides of the picture: the floor and the rear wall
// run off the left and right edges instead of floating in a box, and the floor's wings change
// colour with the floor bar when the round ends.
#include "desktop/DrawFixture.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"

namespace {

class LandscapeStage : public DrawnRound {
 protected:
  static constexpr int kWide = 960, kLow = 540;
  LandscapeStage() : DrawnRound(kWide, kLow) {}
  glm::vec3 look(const char* tag) { return rgb(*session->engine().findWithTag(tag)->getComponent<engine::MeshRenderer>()); }
  // Both edge columns show the material at these rows, measured from the picture's top.
  void expectEdges(const glm::vec3& material, std::initializer_list<int> rows, const char* what) {
    for (int y : rows)
      for (int x : {2, kWide - 3}) EXPECT_TRUE(shows(surface->pixel(x, y), material)) << what << " at " << x << ", " << y;
  }
};

}  // namespace

TEST_F(LandscapeStage, TheFloorAndTheWallRunOffBothSidesAndTheFloorsWingsTakeTheOutcomesColour) {
  startLevel(1);
  playUntil(0.3);
  expectEdges(look("Bar"), {330, 420, 520}, "the floor");
  expectEdges(look("RearWall"), {20, 120}, "the wall");
  playUntil(1.5, {0.5, 0.52});  // two bits together: a fail
  ASSERT_TRUE(session->engine().find<game::PWGameManager>()->GameOver);
  const glm::vec3 fail = glm::vec3(session->engine().find<game::BitHelper>()->FailColor->color);
  ASSERT_EQ(look("Bar"), fail);
  expectEdges(fail, {420, 520}, "the floor after the fail");
}
