// Eggs and balls are cut into fewer triangles the smaller they show: the level follows from
// the shown radius alone, each level keeps the shape's extent, and where a coarser level takes
// over its silhouette lies within a fraction of a pixel of the finest one's, so the switch
// does not show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "LookingAt.h"
#include "desktop/ShapeMesh.h"
#include "desktop/ShapeRunCache.h"

namespace {

using desktop::RoundDetail;
using desktop::ShapeLibrary;
using desktop::ShapeMesh;

TEST(RoundDetailLevels, FollowTheShownRadiusInFixedBuckets) {
  struct Case {
    std::string shape;
    float radius;
    int level;
  };
  // Eggs show about 16-24 pixels in radius at 540 x 960 and twice that at 1080 x 1920; the
  // hen's balls from 2 pixels (an eye) to 26 (its body).
  const Case cases[] = {{"capsule", 0.f, 2},      {"capsule", 8.f, 2},    {"capsule", 15.99f, 2}, {"capsule", 16.f, 1},
                        {"capsule", 20.f, 1},     {"capsule", 23.99f, 1}, {"capsule", 24.f, 0},   {"capsule", 40.f, 0},
                        {"capsule", INFINITY, 0}, {"capsule", -1.f, 2},   {"sphere", 2.f, 2},     {"sphere", 5.49f, 2},
                        {"sphere", 5.5f, 1},      {"sphere", 8.f, 1},     {"sphere", 9.99f, 1},   {"sphere", 10.f, 0},
                        {"sphere", 26.f, 0}};
  for (const Case& c : cases) {
    const RoundDetail* levels = RoundDetail::of(c.shape);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->levelFor(c.radius), c.level) << c.shape << " at " << c.radius << " px";
  }
  for (const RoundDetail* levels : {&RoundDetail::egg(), &RoundDetail::ball()}) {
    for (int level = 0; level + 1 < RoundDetail::kLevels; ++level) {
      const float from = levels->cuts[level].fromRadius;
      EXPECT_GT(from, levels->cuts[level + 1].fromRadius) << "larger shapes take finer levels";
      EXPECT_EQ(levels->levelFor(from), level);
      EXPECT_EQ(levels->levelFor(std::nextafter(from, 0.f)), level + 1);
    }
    EXPECT_EQ(levels->cuts[RoundDetail::kLevels - 1].fromRadius, 0.f) << "the coarsest level takes everything smaller";
  }
  for (const char* single : {"box", "cylinder", "ring", "teapot"}) EXPECT_EQ(RoundDetail::of(single), nullptr) << single;
}

TEST(RoundDetailLevels, LevelsBeyondTheLastAreTheCoarsestAndOtherShapesHaveOne) {
  ShapeLibrary library;
  const glm::vec3 size(0.15f, 0.15f, 0.26f);
  EXPECT_EQ(&library.get("capsule", size, 7), &library.get("capsule", size, RoundDetail::kLevels - 1));
  EXPECT_EQ(&library.get("capsule", size, -3), &library.get("capsule", size, 0));
  EXPECT_NE(&library.get("capsule", size, 0), &library.get("capsule", size, 1));
  EXPECT_EQ(&library.get("box", size, 2), &library.get("box", size, 0));
  EXPECT_EQ(&library.get("cylinder", size, 1), &library.get("cylinder", size));
}

// A box of the stage comes face by face, so that its big faces sort apart; any other box
// comes whole, the same faces as one part.
TEST(BoxPieces, TheStageTakesFacesAndEverythingElseTheWholeBox) {
  ShapeLibrary library;
  const glm::vec3 size(0.16f, 0.05f, 0.035f);
  const ShapeMesh& faces = library.get("box", size, 0);
  const ShapeMesh& whole = library.get("box", size, ShapeLibrary::kWholeBox);
  ASSERT_EQ(faces.parts.size(), 6u);
  ASSERT_EQ(whole.parts.size(), 1u);
  std::vector<desktop::MeshVertex> corners;
  std::vector<int8_t> windings;
  for (const auto& part : faces.parts) {
    for (uint16_t i : part.indices) corners.push_back(part.vertices[i]);
    windings.insert(windings.end(), part.windings.begin(), part.windings.end());
  }
  const auto& one = whole.parts.front();
  ASSERT_EQ(one.indices.size(), corners.size());
  for (size_t k = 0; k < corners.size(); ++k) {
    EXPECT_EQ(one.vertices[one.indices[k]].position, corners[k].position) << "corner " << k;
    EXPECT_EQ(one.vertices[one.indices[k]].normal, corners[k].normal) << "corner " << k;
  }
  EXPECT_EQ(one.windings, windings);
  EXPECT_EQ(whole.halfExtent, faces.halfExtent);

  const desktop::CameraView view = lookingAt({0.f, 2.f, 5.f}, {0.f, 0.f, 0.f}, 32.f, 540, 960);
  const glm::mat4 placed(1.f);
  EXPECT_EQ(ShapeLibrary::detailShown("box", faces.halfExtent, placed, view, 5.f, true), 0);
  EXPECT_EQ(ShapeLibrary::detailShown("box", faces.halfExtent, placed, view, 5.f, false), ShapeLibrary::kWholeBox);
  // Shapes with one level take it whatever they are asked for.
  for (const char* single : {"cylinder", "ring"})
    EXPECT_EQ(&library.get(single, size, ShapeLibrary::kWholeBox), &library.get(single, size, 0)) << single;
}

struct Round {
  std::string name;
  std::function<ShapeMesh(int)> make;
  const RoundDetail& levels;
};

std::vector<Round> rounds() {
  return {{"egg", [](int l) { return ShapeLibrary::egg({0.15f, 0.15f, 0.26f}, l); }, RoundDetail::egg()},
          {"egg_lying", [](int l) { return ShapeLibrary::egg({0.4f, 0.25f, 0.25f}, l); }, RoundDetail::egg()},
          {"ball", [](int l) { return ShapeLibrary::ellipsoid({0.2f, 0.2f, 0.2f}, l); }, RoundDetail::ball()},
          {"flattened_ball", [](int l) { return ShapeLibrary::ellipsoid({0.5f, 0.15f, 0.3f}, l); }, RoundDetail::ball()}};
}

size_t trianglesOf(const ShapeMesh& mesh) {
  size_t n = 0;
  for (const auto& part : mesh.parts) n += part.indices.size() / 3;
  return n;
}

TEST(RoundDetailLevels, EachLevelIsCoarserInsideTheSameExtent) {
  for (const Round& round : rounds()) {
    SCOPED_TRACE(round.name);
    size_t before = SIZE_MAX;
    const ShapeMesh finest = round.make(0);
    for (int level = 0; level < RoundDetail::kLevels; ++level) {
      const ShapeMesh mesh = round.make(level);
      EXPECT_LT(trianglesOf(mesh), before) << "level " << level;
      before = trianglesOf(mesh);
      EXPECT_EQ(mesh.halfExtent, finest.halfExtent);
      ASSERT_EQ(mesh.parts.size(), 1u);
      EXPECT_EQ(mesh.parts[0].convexity, desktop::Convexity::Solid);
      EXPECT_EQ(mesh.parts[0].windings.size() * 3, mesh.parts[0].indices.size());
      for (const auto& v : mesh.parts[0].vertices)
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(v.position[a]), finest.halfExtent[a] * 1.0001f);
    }
  }
}

// Every level is one closed surface facing out, each corner in a place of its own (a pole is
// one corner): every edge is run once each way by the two triangles either side of it.
TEST(RoundDetailLevels, EachLevelIsAClosedSurfaceWithOneCornerToAPlace) {
  for (const Round& round : rounds()) {
    for (int level = 0; level < RoundDetail::kLevels; ++level) {
      SCOPED_TRACE(round.name + " level " + std::to_string(level));
      const ShapeMesh mesh = round.make(level);
      ASSERT_EQ(mesh.parts.size(), 1u);
      const desktop::MeshPart& part = mesh.parts[0];
      std::map<std::pair<uint16_t, uint16_t>, int> runs;
      for (size_t t = 0; t + 2 < part.indices.size(); t += 3)
        for (size_t e = 0; e < 3; ++e) ++runs[{part.indices[t + e], part.indices[t + (e + 1) % 3]}];
      int unmatched = 0;
      for (const auto& [edge, count] : runs) {
        const auto back = runs.find({edge.second, edge.first});
        unmatched += count != 1 || back == runs.end() || back->second != 1;
      }
      EXPECT_EQ(unmatched, 0);
      EXPECT_EQ(std::count(part.windings.begin(), part.windings.end(), 1), static_cast<long>(part.windings.size())) << "facing in";
      EXPECT_EQ(part.distinct.size(), part.vertices.size()) << "corners doubled or left unused";
    }
  }
}

// How far the shape reaches along u: the silhouette's edge in every view that sees u sideways.
float reach(const ShapeMesh& mesh, const glm::vec3& u) {
  float most = -INFINITY;
  for (const auto& v : mesh.parts[0].vertices) most = std::max(most, glm::dot(v.position, u));
  return most;
}

// Where a level takes over from the finer one before it, its silhouette is nowhere more than
// a pixel inside the finer one's, seen from any side: the level changes without a visible pop.
TEST(RoundDetailLevels, ASilhouetteMovesLessThanAPixelWhereTheLevelChanges) {
  constexpr float kMostPixels = 1.f;
  for (const Round& round : rounds()) {
    SCOPED_TRACE(round.name);
    for (int level = 1; level < RoundDetail::kLevels; ++level) {
      const ShapeMesh finer = round.make(level - 1), coarser = round.make(level);
      const float longest = std::max({finer.halfExtent.x, finer.halfExtent.y, finer.halfExtent.z});
      const float from = round.levels.cuts[level - 1].fromRadius;
      const float pixelsPerUnit = from / longest;
      float worst = 0.f;
      // Directions spread evenly over the sphere.
      constexpr int kDirections = 4000;
      for (int i = 0; i < kDirections; ++i) {
        const float z = 1.f - 2.f * (static_cast<float>(i) + 0.5f) / kDirections;
        const float turn = static_cast<float>(i) * std::numbers::pi_v<float> * (3.f - std::sqrt(5.f));
        const float across = std::sqrt(1.f - z * z);
        const glm::vec3 u(across * std::cos(turn), across * std::sin(turn), z);
        worst = std::max(worst, (reach(finer, u) - reach(coarser, u)) * pixelsPerUnit);
      }
      EXPECT_LT(worst, kMostPixels) << "level " << level << " at " << from << " px";
      EXPECT_GT(worst, 0.2f) << "level " << level << " is no coarser than the one before it where it takes over";
    }
  }
}

TEST(RoundDetailLevels, TheLevelIsPartOfAShapesKeyAndItsFingerprint) {
  desktop::ShapeKey coarse{"capsule", {0.15f, 0.15f, 0.26f}, glm::mat4(1.f), glm::vec4(1.f), false, {}, 2};
  desktop::ShapeKey fine = coarse;
  fine.detail = 1;
  EXPECT_FALSE(coarse == fine);
  EXPECT_NE(coarse.fingerprint(), fine.fingerprint());
  fine.detail = 2;
  EXPECT_EQ(coarse.fingerprint(), fine.fingerprint());
}

}  // namespace
