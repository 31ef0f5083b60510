// A convex shape's outline painted as the one polygon round its pushed-out corners covers
// what its front faces covered, face by face, but for a few pixels along the rim where the
// two ways meet the edge rule differently; a shape cut by the near plane keeps the faces.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <iostream>
#include <functional>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "LookingAt.h"
#include "RasterTarget.h"
#include "desktop/ConvexOutline.h"
#include "desktop/Rasteriser.h"
#include "desktop/ShapeProjector.h"

namespace {

// The camera, the raster target and the cover vectors all take this size, so pixel (x, y) sits at
// y * 360 + x in a cover: (10, 2) is entry 730.
constexpr int kOutlineW = 360, kOutlineH = 640;

// Beside eye and target only the near plane is left open: the near-plane test moves it out to
// 0.12, the others keep 0.1.
desktop::CameraView outlineCamera(const glm::vec3& eye, const glm::vec3& target, float nearClip = 0.1f) {
  return lookingAt(eye, target, 30.f, kOutlineW, kOutlineH, nearClip);
}

// The same shape with every part's outline drawn face by face, as any non-convex part's is.
desktop::ShapeMesh faceByFace(desktop::ShapeMesh mesh) {
  // The mesh comes in by value, so the caller's own keeps its convexity and can be projected both
  // ways. Just the flag changes; vertices and indices stay as they were, which makes the two
  // results comparable.
  for (desktop::MeshPart& part : mesh.parts) part.convexity = desktop::Convexity::None;
  return mesh;
}

// `corners` holds what the projector wrote for the whole shape, `outline` a second copy of the
// outline corners alone, joined in part order, so that they can be painted without the shape.
struct Projected {
  desktop::CornerStore corners, outline;
  size_t triangles = 0;
};

// Both ways of outlining go through here with the same placing and view, so they get the same
// outline width and differ just by the convexity flags. A new projector for each call lets nothing
// carry over from one to the next.
Projected project(const desktop::ShapeMesh& mesh, const glm::mat4& world, const desktop::CameraView& view) {
  desktop::ShapeProjector projector;
  std::vector<desktop::ShapeProjector::Part> parts;
  Projected out;
  // world[3] is the placing's translation, so the depth is that of the shape's own origin. Taking
  // nearClip as the least depth stops an origin close to the eye or behind it from asking for a
  // pixel's size at a zero or negative depth.
  const float width = 2.5f * view.unitsPerPixel(std::max(view.toView(glm::vec3(world[3])).z, view.nearClip));
  out.triangles = projector.project(mesh, {world, glm::vec4(0.95f, 0.9f, 0.8f, 1.f), width}, view, out.corners, parts);
  // A part's run in `corners` begins at `first` with its outline, and the shape's own corners
  // follow. A part with first 30 and outline 12 hands over corners 30 to 41; one with outline 0
  // adds nothing.
  for (const auto& part : parts)
    out.outline.insert(out.outline.end(), out.corners.begin() + part.first, out.corners.begin() + part.first + part.outline);
  return out;
}

// Which pixels the corners' triangles cover, painted in one colour on black.
std::vector<bool> covered(const desktop::CornerStore& corners) {
  RasterTarget target(kOutlineW, kOutlineH);
  {
    // The inner block ends the rasteriser's life before the pixels are read back from the target.
    desktop::Rasteriser raster(target.surface());
    raster.clear({0, 0, 0, 255});
    // With the bound written as i + 2 < size an empty store never enters the loop, where size - 2
    // would wrap round to a huge unsigned number. One or two odd corners at the end are left
    // undrawn.
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
      // These are copies, since painting them white must not touch the caller's corners. White at
      // all three corners lets the red channel alone tell a covered pixel from the black
      // background, whatever the outline's own colour.
      desktop::RasterVertex a = corners[i], b = corners[i + 1], c = corners[i + 2];
      a.colour = b.colour = c.colour = {255, 255, 255, 255};
      raster.fillTriangle(a, b, c);
    }
  }
  std::vector<bool> cover(size_t(kOutlineW) * kOutlineH);
  for (int y = 0; y < kOutlineH; ++y)
    for (int x = 0; x < kOutlineW; ++x) cover[size_t(y) * kOutlineW + x] = target.at(x, y).r != 0;
  return cover;
}

// Whether a pixel has a neighbour (or is one) on the other side of the covered area's rim.
bool onRim(const std::vector<bool>& cover, int x, int y) {
  // The three by three block is compared with its middle pixel, diagonals included; the middle
  // matches itself and needs no special case. Along a row well inside an area covering columns 5
  // to 9, columns 4, 5, 9 and 10 are rim.
  const bool here = cover[size_t(y) * kOutlineW + x];
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      // Neighbours beyond the picture are passed over, not taken as uncovered, so an area running
      // off the picture gets no rim along the picture's edge.
      if (nx < 0 || ny < 0 || nx >= kOutlineW || ny >= kOutlineH) continue;
      if (cover[size_t(ny) * kOutlineW + nx] != here) return true;
    }
  return false;
}

// The mesh is held as a function, so it is built when the test body calls it and not when the
// cases are registered.
struct OutlineCase {
  std::string name;
  std::function<desktop::ShapeMesh()> mesh;
  glm::mat4 world;
  glm::vec3 eye, target;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OutlineCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const OutlineCase& c, std::ostream* out) { *out << c.name; }

// The product acts from the right: scale first, along the shape's own axes, then the turn, then
// the move. The axis may have any length but zero, which normalising would turn into components
// that are no number.
glm::mat4 placed(const glm::vec3& at, float turn, const glm::vec3& axis, const glm::vec3& scale) {
  return glm::scale(glm::rotate(glm::translate(glm::mat4(1.f), at), turn, glm::normalize(axis)), scale);
}

class AConvexOutline : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(AConvexOutline, CoversWhatItsFrontFacesCoveredButForAFewRimPixels) {
  const OutlineCase& c = GetParam();
  const desktop::ShapeMesh mesh = c.mesh();
  const desktop::CameraView view = outlineCamera(c.eye, c.target);
  const Projected polygon = project(mesh, c.world, view), faces = project(faceByFace(mesh), c.world, view);
  ASSERT_FALSE(faces.outline.empty());
  // One Solid part is enough to ask for the strict bound below; a mesh without one need only not
  // gain outline corners.
  const bool solid = std::any_of(mesh.parts.begin(), mesh.parts.end(),
                                 [](const desktop::MeshPart& p) { return p.convexity == desktop::Convexity::Solid; });
  // Both sizes count corners, three to a triangle, so their ratio is that of the triangles: 600
  // corners face by face demand fewer than 300 here. GoogleTest's macros are written to stand in a
  // bare if, so the else below pairs with this one.
  if (solid) EXPECT_LT(polygon.outline.size(), faces.outline.size() / 2) << "far fewer outline triangles";
  else EXPECT_LE(polygon.outline.size(), faces.outline.size());
  // The shape itself is projected just as before, after its outline.
  EXPECT_EQ(polygon.corners.size() - polygon.outline.size(), faces.corners.size() - faces.outline.size());

  const std::vector<bool> now = covered(polygon.outline), before = covered(faces.outline);
  int area = 0, differing = 0, offRim = 0;
  for (int y = 0; y < kOutlineH; ++y)
    for (int x = 0; x < kOutlineW; ++x) {
      // A bool adds as 0 or 1, so `area` ends up as the number of pixels the face-by-face outline
      // covers.
      area += before[size_t(y) * kOutlineW + x];
      if (now[size_t(y) * kOutlineW + x] == before[size_t(y) * kOutlineW + x]) continue;
      ++differing;
      // The rim is taken from the face-by-face cover alone. A newly painted pixel passes if it
      // touches the old area, even by a corner, while one two pixels away from it fails.
      offRim += !onRim(before, x, y);
    }
  // Two nearly empty pictures would pass the next two checks without proving a thing, so the
  // reference must cover more than 200 of the 230400 pixels first.
  ASSERT_GT(area, 200) << "the outline shows";
  EXPECT_EQ(offRim, 0) << "pixels that differ lie along the rim";
  EXPECT_LE(differing, 3) << "of " << area << " pixels";
  if (differing > 0) std::cout << c.name << ": " << differing << " rim pixels of " << area << " differ\n";
}

// The cameras in these tests look at this point and most shapes stand on it, so their origins fall
// on the line of sight; egg_off_to_one_side is placed elsewhere on purpose.
const glm::vec3 kAhead(0.f, 0.5f, 0.f);

// The lambda at the end makes each case's name part of its test's name, so names must differ from
// each other and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ShapesAndViews, AConvexOutline,
    ::testing::Values(
        OutlineCase{"egg_from_the_front", [] { return desktop::ShapeLibrary::egg({0.4f, 0.5f, 0.4f}); },
                    placed(kAhead, 0.f, {0, 1, 0}, glm::vec3(1.f)), {0.f, 0.8f, -2.f}, kAhead},
        OutlineCase{"egg_tipped_and_squashed", [] { return desktop::ShapeLibrary::egg({0.3f, 0.45f, 0.3f}); },
                    placed(kAhead, 0.9f, {1, 0, 0.4f}, {1.3f, 0.8f, 1.f}), {0.6f, 1.9f, -1.6f}, kAhead},
        OutlineCase{"egg_seen_from_above", [] { return desktop::ShapeLibrary::egg({0.36f, 0.42f, 0.36f}); },
                    placed(kAhead, 0.3f, {0, 0, 1}, glm::vec3(1.f)), {0.05f, 3.f, -0.2f}, kAhead},
        OutlineCase{"egg_off_to_one_side", [] { return desktop::ShapeLibrary::egg({0.4f, 0.5f, 0.4f}); },
                    placed({0.9f, 0.3f, 0.5f}, 2.f, {0, 1, 0}, glm::vec3(1.f)), {0.f, 1.2f, -2.5f}, kAhead},
        OutlineCase{"ball_near", [] { return desktop::ShapeLibrary::ellipsoid({0.22f, 0.2f, 0.22f}); },
                    placed(kAhead, 0.f, {0, 1, 0}, glm::vec3(1.f)), {0.1f, 0.7f, -0.6f}, kAhead},
        OutlineCase{"coarsest_egg_far", [] { return desktop::ShapeLibrary::egg({0.15f, 0.15f, 0.26f}, 2); },
                    placed(kAhead, 0.4f, {0, 1, 0}, glm::vec3(1.f)), {0.3f, 2.5f, -3.f}, kAhead},
        OutlineCase{"flattened_ball_far", [] { return desktop::ShapeLibrary::ellipsoid({0.5f, 0.15f, 0.3f}); },
                    placed(kAhead, 0.5f, {0.3f, 1, 0}, glm::vec3(1.f)), {-1.f, 2.f, -4.f}, kAhead},
        OutlineCase{"leg_from_the_side", [] { return desktop::ShapeLibrary::cylinder({0.06f, 0.3f, 0.06f}); },
                    placed(kAhead, 0.2f, {0, 0, 1}, glm::vec3(1.f)), {0.f, 0.8f, -0.9f}, kAhead},
        OutlineCase{"disc_from_above", [] { return desktop::ShapeLibrary::cylinder({0.5f, 0.05f, 0.5f}); },
                    placed(kAhead, 0.f, {0, 1, 0}, glm::vec3(1.f)), {0.2f, 1.6f, -0.9f}, kAhead},
        OutlineCase{"disc_from_below", [] { return desktop::ShapeLibrary::cylinder({0.5f, 0.05f, 0.5f}); },
                    placed(kAhead, 0.f, {0, 1, 0}, glm::vec3(1.f)), {0.1f, -0.6f, -1.2f}, kAhead}),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return info.param.name; });

TEST(ConvexOutlineNearPlane, AShapeCutByTheNearPlaneKeepsItsFaces) {
  const desktop::ShapeMesh egg = desktop::ShapeLibrary::egg({0.4f, 0.5f, 0.4f});
  const glm::mat4 world = placed(kAhead, 0.4f, {0, 1, 0}, glm::vec3(1.f));
  // The eye is 0.05 above the shape's origin and 0.25 in front of it, about 0.255 away, which puts
  // the near plane at 0.12 between the two.
  const desktop::CameraView view = outlineCamera({0.f, 0.55f, -0.25f}, kAhead, 0.12f);  // the near plane runs through it
  const Projected polygon = project(egg, world, view), faces = project(faceByFace(egg), world, view);
  ASSERT_FALSE(faces.outline.empty());
  // The loop reads both stores by the same index, so unequal sizes have to stop the test here.
  ASSERT_EQ(polygon.corners.size(), faces.corners.size());
  for (size_t i = 0; i < faces.corners.size(); ++i) {
    const desktop::RasterVertex &p = polygon.corners[i], &q = faces.corners[i];
    // The floats are compared exactly, without a tolerance: a cut shape should go through the same
    // face-by-face sums whether or not it is marked convex, and then no rounding can set the two
    // apart.
    ASSERT_TRUE(p.x == q.x && p.y == q.y && p.colour.r == q.colour.r && p.colour.a == q.colour.a) << "corner " << i;
  }
}

// Every part called convex is: each of its corners lies on or inside the plane of each face
// (a flat part's in it), so that its front faces cover just the polygon round its corners.
TEST(ConvexOutlineParts, EveryPartCalledConvexIsConvex) {
  // The meshes live in the braced list, which lasts until the loop ends, so the reference stays
  // valid in the body.
  for (const desktop::ShapeMesh& mesh :
       {desktop::ShapeLibrary::egg({0.3f, 0.45f, 0.3f}), desktop::ShapeLibrary::egg({0.5f, 0.2f, 0.3f}),
        desktop::ShapeLibrary::egg({0.15f, 0.15f, 0.26f}, 1), desktop::ShapeLibrary::egg({0.15f, 0.15f, 0.26f}, 2),
        desktop::ShapeLibrary::ellipsoid({0.2f, 0.3f, 0.5f}), desktop::ShapeLibrary::ellipsoid({0.2f, 0.3f, 0.5f}, 1),
        desktop::ShapeLibrary::ellipsoid({0.1f, 0.1f, 0.1f}, 2), desktop::ShapeLibrary::cylinder({0.1f, 0.4f, 0.1f})}) {
    // Parts marked None are skipped, so a mesh holding nothing else would pass unchecked; the
    // count lets the test fail in that case.
    int convexParts = 0;
    for (const desktop::MeshPart& part : mesh.parts) {
      if (part.convexity == desktop::Convexity::None) continue;
      ++convexParts;
      EXPECT_FALSE(part.distinct.empty());
      for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const glm::vec3 a = part.vertices[part.indices[t]].position, b = part.vertices[part.indices[t + 1]].position,
                        c = part.vertices[part.indices[t + 2]].position;
        // The length of this product is twice the triangle's area. A triangle with two corners in
        // one place gives zero, has no plane to test against, and would become no number when
        // normalised, so the next line leaves it out.
        glm::vec3 normal = glm::cross(b - a, c - a);
        if (glm::length(normal) < 1e-9f) continue;
        normal = glm::normalize(normal);
        // The order of a triangle's corners is not relied on: the face normal is turned to the
        // side the first corner's own normal points to, so that a positive distance below means
        // outside.
        if (glm::dot(normal, part.vertices[part.indices[t]].normal) < 0.f) normal = -normal;
        for (const desktop::MeshVertex& v : part.vertices) {
          // As the normal has length one, this is the signed distance from the face's plane in the
          // mesh's own units. Flat parts may stray to neither side, the others may lie any
          // distance inside.
          const float out = glm::dot(v.position - a, normal);
          if (part.convexity == desktop::Convexity::Flat) EXPECT_NEAR(out, 0.f, 1e-5f);
          else EXPECT_LE(out, 1e-5f) << "a corner bulges out past a face";
        }
      }
    }
    EXPECT_GT(convexParts, 0);
  }
}

// The corners must follow one another round the polygon, either way round, as the sign is dropped.
// The square (0,0), (2,0), (2,2), (0,2) adds 0 + 4 + 4 + 0 = 8, half of which is its area, 4.
double shoelace(const std::vector<glm::dvec2>& polygon) {
  double sum = 0.0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const glm::dvec2 &p = polygon[i], &q = polygon[(i + 1) % polygon.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return std::abs(sum) * 0.5;
}

// Reads three corners from the pointer on. They are widened to double before subtracting, so
// corners tens of thousands of pixels away lose nothing in the products.
double triangleArea(const desktop::RasterVertex* c) {
  return std::abs((double(c[1].x) - c[0].x) * (double(c[2].y) - c[0].y) - (double(c[2].x) - c[0].x) * (double(c[1].y) - c[0].y)) * 0.5;
}

// Offers all the corners by index to a fresh outline. The indices are 16 bits wide, so a list of
// more than 65536 corners would wrap round and name the first ones again.
desktop::CornerStore coveredBy(const std::vector<desktop::RasterVertex>& corners) {
  std::vector<uint16_t> all(corners.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint16_t>(i);
  desktop::ConvexOutline outline;
  desktop::CornerStore out;
  outline.cover(corners, all, out);
  return out;
}

TEST(ConvexOutlinePolygon, CoversTheCornersWithOneTriangleFewerThanItHasCorners) {
  // A circle's corners with others inside it, repeated ones and ones on its sides.
  std::vector<desktop::RasterVertex> corners;
  std::vector<glm::dvec2> circle;
  constexpr int around = 24;
  for (int i = 0; i < around; ++i) {
    const double a = 2.0 * std::numbers::pi * i / around;
    circle.push_back({180.0 + 90.0 * std::cos(a), 300.0 + 140.0 * std::sin(a)});
  }
  for (const glm::dvec2& p : circle) corners.push_back({float(p.x), float(p.y), {1, 2, 3, 255}});
  // The same place twice must not become a corner of its own: it would add a triangle without area
  // and break both the count and the check on each triangle.
  corners.push_back(corners[3]);
  std::mt19937 random(5u);
  // At most 50 off the centre either way, a point stays well within the ellipse: (50/90)² +
  // (50/140)² is about 0.44, where the edge is 1. None of the 60 can therefore become a corner of
  // the polygon.
  std::uniform_real_distribution<float> inside(-50.f, 50.f);
  for (int i = 0; i < 60; ++i) corners.push_back({180.f + inside(random), 300.f + inside(random), {1, 2, 3, 255}});
  std::shuffle(corners.begin(), corners.end(), random);
  const desktop::CornerStore out = coveredBy(corners);
  // 24 corners make 22 triangles, so 66 corners come out; the 60 inner points and the repeated one
  // add none.
  ASSERT_EQ(out.size(), 3u * (around - 2));
  double area = 0.0, rows = 0.0;
  for (size_t t = 0; t < out.size(); t += 3) {
    EXPECT_GT(triangleArea(&out[t]), 0.0);
    area += triangleArea(&out[t]);
    // Adds the height of this triangle, the rows it spans. The limit below is 2.2 times the
    // ellipse's height of 2 * 140, which is 616.
    rows += std::max({out[t].y, out[t + 1].y, out[t + 2].y}) - std::min({out[t].y, out[t + 1].y, out[t + 2].y});
  }
  EXPECT_NEAR(area, shoelace(circle), 1e-2);
  // Zigzagging down, each triangle spans only the rows between neighbouring corners: about
  // twice the height in all, where a fan from one corner spans around ten times as many.
  EXPECT_LT(rows, 2.2 * 280.0);
}

// The lists hold no corner, one, one three times over, and four on the line x = y. None encloses
// an area, so not even a triangle of zero size may come out.
TEST(ConvexOutlinePolygon, CornersInALineOrInOnePlaceCoverNothing) {
  const SDL_Color c{9, 9, 9, 255};
  for (const auto& corners : {std::vector<desktop::RasterVertex>{},
                              std::vector<desktop::RasterVertex>{{5.f, 5.f, c}},
                              std::vector<desktop::RasterVertex>{{5.f, 5.f, c}, {5.f, 5.f, c}, {5.f, 5.f, c}},
                              std::vector<desktop::RasterVertex>{{1.f, 1.f, c}, {2.f, 2.f, c}, {3.f, 3.f, c}, {9.f, 9.f, c}}})
    EXPECT_TRUE(coveredBy(corners).empty());
}

// A shape placed where some corners come out as no number (a broken pose) is outlined round
// the others, by either way of handing them over.
TEST(ConvexOutlinePolygon, CornersThatAreNoNumberArePassedOver) {
  const SDL_Color c{9, 9, 9, 255};
  std::vector<desktop::RasterVertex> corners;
  for (int i = 0; i < 10; ++i) {
    const double a = 2.0 * std::numbers::pi * i / 10;
    corners.push_back({float(200.0 + 80.0 * std::cos(a)), float(300.0 + 60.0 * std::sin(a)), c});
  }
  const desktop::CornerStore expected = coveredBy(corners);
  // Ten corners make eight triangles. This must hold first, since the lists with broken corners
  // are measured against this result.
  ASSERT_EQ(expected.size(), 3u * 8);
  auto area = [](const desktop::CornerStore& out) {
    double sum = 0.0;
    for (size_t t = 0; t + 2 < out.size(); t += 3) sum += triangleArea(&out[t]);
    return sum;
  };
  const float none = std::numeric_limits<float>::quiet_NaN();
  for (const int many : {1, 3, 9}) {
    SCOPED_TRACE(std::to_string(many) + " corners that are no number");
    std::vector<desktop::RasterVertex> withNone = corners;
    // Inserting at 2 * k mixes the broken corners among the good ones: for three they stand at 0,
    // 2 and 4. Odd k keeps x at 5 and breaks y alone, so looking at x would not be enough, and 5
    // lies well left of the polygon, which starts at 120.
    for (int k = 0; k < many; ++k) withNone.insert(withNone.begin() + 2 * k, {k % 2 ? 5.f : none, none, c});
    const desktop::CornerStore got = coveredBy(withNone);
    ASSERT_EQ(got.size(), expected.size());
    for (const desktop::RasterVertex& v : got) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_NEAR(area(got), area(expected), 1e-3);
  }
  // Too few numbers left for a polygon: nothing.
  EXPECT_TRUE(coveredBy({{none, 1.f, c}, {1.f, 1.f, c}, {5.f, 9.f, c}, {1.f, none, c}}).empty());
}

TEST(ConvexOutlinePolygon, CornersFarOffThePictureStillMakeTheWholePolygon) {
  const SDL_Color c{9, 9, 9, 255};
  const std::vector<desktop::RasterVertex> corners{{-90000.f, -5.f, c}, {40.f, -70000.f, c}, {60000.f, 10.f, c},
                                                   {20.f, 80000.f, c},  {10.f, 10.f, c},     {30.f, -20.f, c}};
  const desktop::CornerStore out = coveredBy(corners);
  // The last two corners lie inside the other four, so the polygon has four corners and two
  // triangles.
  ASSERT_EQ(out.size(), 6u);
  double area = 0.0;
  for (size_t t = 0; t < out.size(); t += 3) area += triangleArea(&out[t]);
  // The area is about 11,250,000,150, where neighbouring floats are 1024 apart; a tolerance of 1
  // can be met just because the sums are done in double.
  EXPECT_NEAR(area, shoelace({{-90000, -5}, {40, -70000}, {60000, 10}, {20, 80000}}), 1.0);
}

}  // namespace

namespace {

// The corners of the convex polygon round `corners` the long way: every corner sorted, both
// sides of Andrew's chain through all of them.
std::vector<glm::dvec2> hullTheLongWay(const std::vector<desktop::RasterVertex>& corners) {
  std::vector<glm::dvec2> points;
  for (const auto& c : corners) points.push_back({c.x, c.y});
  std::sort(points.begin(), points.end(), [](const glm::dvec2& a, const glm::dvec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Positive when o, a, b turn one way, negative for the other, zero when they lie in a line or
  // two neighbours coincide. Popping at zero as well leaves just the true corners in the chain.
  const auto turn = [](const glm::dvec2& o, const glm::dvec2& a, const glm::dvec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::dvec2> hull;
  for (int pass = 0; pass < 2; ++pass) {
    // Marks where this pass's chain begins, so that popping never eats into the chain of the pass
    // before. For (0,0), (1,1), (2,0) the first pass drops (1,1) and leaves (0,0); the second,
    // starting at 1, adds (2,0) and (1,1).
    const size_t start = hull.size();
    for (size_t k = 0; k < points.size(); ++k) {
      const glm::dvec2& p = points[pass == 0 ? k : points.size() - 1 - k];
      while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), p) <= 0.0) hull.pop_back();
      hull.push_back(p);
    }
    // Each pass ends on the point where the other begins, so its last point is dropped to keep it
    // from being listed twice.
    hull.pop_back();
  }
  // Points in a line leave just their two ends and a single repeated place leaves fewer than three
  // as well; both count as no polygon.
  return hull.size() < 3 ? std::vector<glm::dvec2>{} : hull;
}

struct CornerCloud {
  std::string name;
  std::vector<desktop::RasterVertex> corners;
};

// Clouds on a sixteenth-pixel grid, where the sums of both ways are exact, and the pushed-out
// corners of eggs seen from all sides.
std::vector<CornerCloud> cornerClouds() {
  const SDL_Color c{7, 8, 9, 255};
  std::mt19937 random(11u);
  std::vector<CornerCloud> clouds;
  // Rounds to the nearest sixteenth: 12.34 becomes 197 / 16 = 12.3125.
  const auto onGrid = [&](float range) { return std::round(std::uniform_real_distribution<float>(-range, range)(random) * 16.f) / 16.f; };
  for (int k = 0; k < 40; ++k) {
    CornerCloud disc{"disc " + std::to_string(k), {}}, grid{"grid " + std::to_string(k), {}};
    // Runs from 3 to 120 draws. The disc keeps only those within 200 of its centre, so it can hold
    // fewer corners than the grid made from the same draws.
    const int count = 3 + k * 3;
    for (int i = 0; i < count; ++i) {
      const float x = onGrid(200.f), y = onGrid(200.f);
      if (x * x + y * y < 200.f * 200.f) disc.corners.push_back({300.f + x, 400.f + y, c});
      // Few places: corners one above the other, in lines and repeated.
      grid.corners.push_back({std::round(x / 50.f) * 50.f, std::round(y / 40.f) * 40.f, c});
    }
    clouds.push_back(disc);
    clouds.push_back(grid);
  }
  // A square with corners along its sides and all four sides' ends repeated.
  CornerCloud square{"square", {}};
  // Each of the four sides gives nine corners, both ends included, so 36 are listed but the
  // polygon has four corners and two triangles.
  for (int i = 0; i <= 8; ++i)
    for (const glm::vec2& p : {glm::vec2(i * 10.f, 0.f), glm::vec2(80.f, i * 10.f), glm::vec2(80.f - i * 10.f, 80.f), glm::vec2(0.f, 80.f - i * 10.f)})
      square.corners.push_back({p.x, p.y, c});
  clouds.push_back(square);
  const desktop::ShapeMesh egg = desktop::ShapeLibrary::egg({0.3f, 0.45f, 0.3f}, 1);
  std::uniform_real_distribution<float> angle(-3.14f, 3.14f), lean(-1.4f, 1.4f);
  for (int k = 0; k < 30; ++k) {
    const desktop::CameraView view = outlineCamera({0.4f * std::sin(angle(random)), 0.6f + lean(random) * 0.3f, -1.1f}, kAhead);
    const glm::mat4 world = placed(kAhead, angle(random), {lean(random), 1.f, lean(random)}, glm::vec3(1.f));
    const glm::mat4 toView = view.worldToView() * world;
    // Normals go through the inverse transpose so that they stay square to the surface under an
    // uneven scale, and then through the view's rotation.
    const glm::mat3 normals = glm::mat3(view.worldToView()) * glm::transpose(glm::inverse(glm::mat3(world)));
    CornerCloud cloud{"egg " + std::to_string(k), {}};
    for (const desktop::MeshVertex& v : egg.parts.front().vertices) {
      // The push of 0.01 is made in view space, before the corner is turned into pixels, so it
      // shows larger on near corners than on far ones.
      const glm::vec3 at = glm::vec3(toView * glm::vec4(v.position, 1.f)) + glm::normalize(normals * v.normal) * 0.01f;
      const glm::vec2 px = view.viewToPixel(at);
      cloud.corners.push_back({px.x, px.y, c});
    }
    clouds.push_back(cloud);
  }
  return clouds;
}

TEST(ConvexOutlinePolygon, ItsCornersAreJustTheCornersOfTheConvexHullHoweverTheyAreHandedOver) {
  desktop::ConvexOutline outline;  // one for all, as a projector keeps it
  for (const CornerCloud& cloud : cornerClouds()) {
    SCOPED_TRACE(cloud.name);
    const std::vector<glm::dvec2> hull = hullTheLongWay(cloud.corners);
    std::vector<uint16_t> all(cloud.corners.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint16_t>(i);
    desktop::CornerStore picked, added;
    const size_t triangles = outline.cover(cloud.corners, all, picked);
    // A hull of n corners needs n - 2 triangles, and no hull needs none; the test on empty keeps
    // the unsigned subtraction from wrapping.
    ASSERT_EQ(triangles, hull.empty() ? 0u : hull.size() - 2);
    ASSERT_EQ(picked.size(), 3 * triangles);
    std::vector<glm::dvec2> used;
    double area = 0.0;
    for (size_t t = 0; t < picked.size(); t += 3) {
      area += triangleArea(&picked[t]);
      for (size_t k = t; k < t + 3; ++k) used.push_back({picked[k].x, picked[k].y});
    }
    std::vector<glm::dvec2> expected = hull;
    const auto before = [](const glm::dvec2& a, const glm::dvec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    std::sort(used.begin(), used.end(), before);
    // unique drops only equal neighbours, so it needs the sort before it. Corners shared by
    // several triangles then count once, and the list can be compared exactly with the hull, since
    // the outline should pass on given corners and not compute new ones.
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::sort(expected.begin(), expected.end(), before);
    EXPECT_EQ(used, expected);
    if (!hull.empty()) {
      EXPECT_NEAR(area, shoelace(hull), 1e-6 * shoelace(hull));
    }
    // Handed over four at a time, as a projector places them, the very same triangles.
    const size_t count = cloud.corners.size();
    // Handing over in fours goes in a fixed order: start with the count, add each group, then
    // coverAdded. The outline was used by cover just before, so this also shows that start leaves
    // nothing of the earlier corners behind.
    outline.start(count);
    for (size_t i = 0; i < count; i += 4) {
      desktop::ConvexOutline::Lanes x, y;
      for (size_t lane = 0; lane < 4; ++lane) {
        // The last group is filled up by repeating the last corner: with six corners it holds 4,
        // 5, 5, 5. The repeats must not change the polygon.
        const desktop::RasterVertex& c = cloud.corners[std::min(i + lane, count - 1)];
        x[lane] = c.x, y[lane] = c.y;
      }
      outline.add(x, y);
    }
    // The lanes carry places but no colours, so one colour is given for the whole outline; its
    // green of 8 is looked for below.
    ASSERT_EQ(outline.coverAdded(cloud.corners.front().colour, added), triangles);
    for (size_t k = 0; k < added.size(); ++k)
      ASSERT_TRUE(added[k].x == picked[k].x && added[k].y == picked[k].y && added[k].colour.g == 8) << "corner " << k;
  }
}

}  // namespace
