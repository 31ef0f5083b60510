// A shadow on the stage is a disc of triangles fanned from its middle: worked out here the
// long way, segment by segment cut at the near plane, the quick way must give the very same
// corners, whether the disc lies wholly in front of the eye or reaches behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "LookingAt.h"
#include "desktop/GroundShadow.h"
#include "desktop/ShapeProjector.h"

namespace {

constexpr desktop::ShadowCaster kCaster{{0.4f, 0.6f, -0.2f}, 0.3f};
constexpr float kGroundTop = 0.25f;

desktop::CornerStore theLongWay(const desktop::ShadowCaster& caster, float top, float strength, const desktop::CameraView& view) {
  const glm::vec4 colour(0.15f, 0.1f, 0.2f, 0.22f * strength);
  const glm::vec3 middle(caster.position.x, top + 0.003f, caster.position.z);
  const float radius = caster.radius * (1.f + 0.25f * (caster.position.y - top));
  const desktop::ViewVertex centre{view.toView(middle), colour};
  auto rim = [&](int i) {
    const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / 16.f;
    return desktop::ViewVertex{view.toView(middle + radius * glm::vec3(std::cos(a), 0.f, std::sin(a))), colour};
  };
  desktop::CornerStore corners;
  for (int i = 0; i < 16; ++i) desktop::projectClipped(centre, rim(i), rim(i + 1), view, corners);
  return corners;
}

bool sameCorners(const desktop::CornerStore& a, const desktop::CornerStore& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].colour.r != b[i].colour.r || a[i].colour.g != b[i].colour.g ||
        a[i].colour.b != b[i].colour.b || a[i].colour.a != b[i].colour.a)
      return false;
  return true;
}

struct Seen {
  std::string name;
  glm::vec3 eye;
  glm::vec3 target;
  size_t fewestTriangles, mostTriangles;
};

class ShadowSeen : public ::testing::TestWithParam<Seen> {};

TEST_P(ShadowSeen, GivesTheCornersOfEachSegmentCutAtTheNearPlane) {
  const Seen& seen = GetParam();
  const desktop::CameraView view = lookingAt(seen.eye, seen.target, 30.f, 540, 960);
  desktop::KeptShadow shadow;
  shadow.make(kCaster, kGroundTop, 0.7f, view);
  ASSERT_TRUE(shadow.store);
  const desktop::CornerStore expected = theLongWay(kCaster, kGroundTop, 0.7f, view);
  EXPECT_TRUE(sameCorners(*shadow.store, expected));
  EXPECT_EQ(shadow.triangles * 3, expected.size());
  EXPECT_GE(shadow.triangles, seen.fewestTriangles);
  EXPECT_LE(shadow.triangles, seen.mostTriangles);
  EXPECT_EQ(shadow.run.count, expected.size());
  EXPECT_TRUE(shadow.holds(kCaster, kGroundTop, view));
}

INSTANTIATE_TEST_SUITE_P(
    GroundShadow, ShadowSeen,
    ::testing::Values(Seen{"from_above", {0.f, 4.f, -6.f}, {0.f, 0.f, 0.f}, 16, 16},
                      // The eye stands on the disc: some segments are cut, those behind it are dropped.
                      Seen{"eye_inside_it", {0.4f, 0.3f, -0.2f}, {0.4f, 0.25f, 3.f}, 1, 31},
                      Seen{"wholly_behind", {0.f, 0.5f, 2.f}, {0.f, 0.5f, 6.f}, 0, 0}),
    [](const ::testing::TestParamInfo<Seen>& info) { return info.param.name; });

TEST(GroundShadow, MadeAgainLeavesTheCornersAListStillHoldsAsTheyWere) {
  const desktop::CameraView view = lookingAt({0.f, 4.f, -6.f}, {0.f, 0.f, 0.f}, 30.f, 540, 960);
  desktop::KeptShadow shadow;
  shadow.make(kCaster, kGroundTop, 0.7f, view);
  const std::shared_ptr<const desktop::CornerStore> held = shadow.store;  // as a display list holds it
  const desktop::CornerStore before = *held;
  const uint64_t print = shadow.run.fingerprint;
  desktop::KeptShadow twin;
  twin.make(kCaster, kGroundTop, 0.7f, view);
  EXPECT_EQ(twin.run.fingerprint, print) << "the same shadow is told apart from nothing";
  desktop::ShadowCaster moved = kCaster;
  moved.position.x += 0.5f;
  EXPECT_FALSE(shadow.holds(moved, kGroundTop, view));
  EXPECT_FALSE(shadow.holds(kCaster, kGroundTop + 0.01f, view));
  shadow.make(moved, kGroundTop, 0.7f, view);
  EXPECT_NE(shadow.store.get(), held.get());
  EXPECT_TRUE(sameCorners(*held, before));
  EXPECT_TRUE(sameCorners(*shadow.store, theLongWay(moved, kGroundTop, 0.7f, view)));
  EXPECT_FALSE(sameCorners(*shadow.store, before));
  EXPECT_NE(shadow.run.fingerprint, print);
  twin.make(kCaster, kGroundTop, 0.4f, view);  // fainter: the same corners in another colour
  EXPECT_NE(twin.run.fingerprint, print);
}

}  // namespace
