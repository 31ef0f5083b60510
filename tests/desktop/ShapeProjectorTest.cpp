// Every triangle the projector gives for a shape faces the eye, every one that faces it is
// given, in the mesh's order, its corners where the camera puts them and coloured as the light
// shades them there: worked out here again the long way, corner by corner in the world.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "LookingAt.h"
#include "desktop/ShapeProjector.h"

namespace {

constexpr float kSlightTurn = 1.f;  // pixels squared: a sliver seen edge on may go either way

// `slight` marks a triangle so thin on the screen that rounding may decide whether it is shown;
// the test then takes either answer.
struct Expected {
  desktop::RasterVertex corners[3];
  bool facesEye, slight;
};

// The shape's own triangles of one part as the long way gives them.
std::vector<Expected> theLongWay(const desktop::ShapeMesh& mesh, const desktop::MeshPart& part, const glm::mat4& world,
                                 const glm::vec4& colour, const desktop::CameraView& view) {
  // Under an uneven scale such as {1.4, 0.7, 1} the plain matrix would tilt the normals off the
  // surface; the inverse transpose keeps them square to it.
  const glm::mat3 normalToWorld = glm::transpose(glm::inverse(glm::mat3(world)));
  std::vector<glm::vec3> inView, normals;
  std::vector<desktop::RasterVertex> pixels;
  for (const desktop::MeshVertex& v : part.vertices) {
    const glm::vec3 at = glm::vec3(world * glm::vec4(v.position, 1.f));
    const glm::vec3 normal = glm::normalize(normalToWorld * v.normal);
    inView.push_back(view.toView(at));
    normals.push_back(view.directionToView(normal));
    const glm::vec3 shaded = desktop::ShapeProjector::shade(glm::vec3(colour), normal, glm::normalize(view.eye - at), mesh.finish);
    const glm::vec2 px = view.viewToPixel(inView.back());
    pixels.push_back({px.x, px.y, desktop::toPixelColour(glm::vec4(shaded, colour.a))});
  }
  std::vector<Expected> triangles;
  for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
    const uint16_t ia = part.indices[t], ib = part.indices[t + 1], ic = part.indices[t + 2];
    glm::vec3 face = glm::cross(inView[ib] - inView[ia], inView[ic] - inView[ia]);
    // The face normal is turned to agree with the sum of its corners' normals, so neither the
    // order of the corners nor a mirrored placing decides which side is the front.
    if (glm::dot(face, normals[ia] + normals[ib] + normals[ic]) < 0.f) face = -face;
    const desktop::RasterVertex &a = pixels[ia], &b = pixels[ib], &c = pixels[ic];
    // Twice the signed area in pixels: a right-angled triangle with two sides of one pixel gives
    // 1, just too much to count as slight.
    const float turn = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // The eye is the origin in view space, so inView[ia] points from the eye to the face. A normal
    // (0, 0, -1) on a corner at (0, 0, 2) gives -2: it points back at the eye, so the face is
    // seen.
    triangles.push_back({{a, b, c}, glm::dot(face, inView[ia]) < 0.f, std::abs(turn) < kSlightTurn});
  }
  return triangles;
}

// `got` must have three corners left to read. They are compared in the mesh's order, so the same
// triangle with its corners started elsewhere or reversed does not match.
bool samePlace(const desktop::RasterVertex* got, const Expected& e) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(got[k].x - e.corners[k].x) > 0.01f || std::abs(got[k].y - e.corners[k].y) > 0.01f) return false;
  return true;
}

bool nearlyColoured(const SDL_Color& got, const SDL_Color& want) {
  auto near = [](Uint8 p, Uint8 q) { return std::abs(int(p) - int(q)) <= 1; };  // the light is turned the other way round
  return near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b) && got.a == want.a;
}

struct ProjectorCase {
  std::string name;
  std::function<desktop::ShapeMesh()> mesh;
  glm::mat4 world;
  glm::vec3 eye;
};
void PrintTo(const ProjectorCase& c, std::ostream* out) { *out << c.name; }

// Moves the shape to the point the test's camera looks at, after scaling and turning it; the two
// places must stay the same for the shape to be in view.
glm::mat4 standing(float turn, const glm::vec3& axis, const glm::vec3& scale) {
  return glm::scale(glm::rotate(glm::translate(glm::mat4(1.f), {0.f, 0.4f, 0.f}), turn, glm::normalize(axis)), scale);
}

class AProjectedShape : public ::testing::TestWithParam<ProjectorCase> {};

TEST_P(AProjectedShape, ShowsJustItsFrontFacesWhereAndAsTheyAreSeen) {
  const ProjectorCase& c = GetParam();
  const desktop::ShapeMesh mesh = c.mesh();
  const desktop::CameraView view = lookingAt(c.eye, {0.f, 0.4f, 0.f}, 32.f, 540, 960);
  const glm::vec4 colour(0.9f, 0.55f, 0.3f, 1.f);
  desktop::ShapeProjector projector;
  desktop::CornerStore corners;
  std::vector<desktop::ShapeProjector::Part> parts;
  projector.project(mesh, {c.world, colour, 0.01f}, view, corners, parts);
  // Parts are matched with the mesh's by index, so the counts must agree before the loop.
  ASSERT_EQ(parts.size(), mesh.parts.size());
  int shown = 0, hidden = 0;
  for (size_t p = 0; p < parts.size(); ++p) {
    // Skips the outline to reach the shape's own triangles. With first 60, outline 18 and count 48
    // they are corners 78 to 107, ten triangles.
    const desktop::RasterVertex* got = corners.data() + parts[p].first + parts[p].outline;
    const size_t gotTriangles = (parts[p].count - parts[p].outline) / 3;
    size_t next = 0;
    for (const Expected& e : theLongWay(mesh, mesh.parts[p], c.world, colour, view)) {
      // `next` moves on only after a match, which checks the order too. For front, back, front
      // with two triangles given, the first matches, the second fails against the one still
      // waiting, and the third takes it. Testing the bound first keeps samePlace from reading past
      // the part.
      const bool given = next < gotTriangles && samePlace(got + 3 * next, e);
      // A slight triangle may be given or not, but if it is, it still moves `next` on below, so
      // those after it stay in step.
      if (!e.slight) {
        EXPECT_EQ(given, e.facesEye) << "part " << p << ", triangle given " << next;
        (e.facesEye ? shown : hidden)++;
      }
      if (!given) continue;
      for (int k = 0; k < 3; ++k) {
        const SDL_Color g = got[3 * next + k].colour, w = e.corners[k].colour;
        EXPECT_TRUE(nearlyColoured(g, w)) << "part " << p << " corner " << k << ": " << int(g.r) << "," << int(g.g) << ","
                                          << int(g.b) << "," << int(g.a) << " for " << int(w.r) << "," << int(w.g) << ","
                                          << int(w.b) << "," << int(w.a);
      }
      ++next;
    }
    EXPECT_EQ(next, gotTriangles) << "part " << p << ": every triangle given is one of the mesh's that faces the eye";
  }
  // Both kinds must turn up, or a projector that gave everything or nothing could pass with a view
  // that never put it to the test.
  EXPECT_GT(shown, 3);
  EXPECT_GT(hidden, 3);
}

// A scale with one negative side mirrors the shape, while the two of box_mirrored_twice cancel out
// to a half turn, so both signs of the placing are tried. The names become test names and must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    ShapesAndPlacings, AProjectedShape,
    ::testing::Values(
        ProjectorCase{"egg", [] { return desktop::ShapeLibrary::egg({0.4f, 0.5f, 0.4f}); }, standing(0.3f, {0, 1, 0}, glm::vec3(1.f)),
                      {0.3f, 1.2f, -2.f}},
        ProjectorCase{"egg_tipped_and_squashed", [] { return desktop::ShapeLibrary::egg({0.3f, 0.45f, 0.3f}); },
                      standing(1.1f, {1, 0, 0.3f}, {1.4f, 0.7f, 1.f}), {-0.8f, 1.6f, -1.5f}},
        // A mirrored placing turns every triangle the other way round on the screen.
        ProjectorCase{"egg_mirrored", [] { return desktop::ShapeLibrary::egg({0.4f, 0.5f, 0.4f}); },
                      standing(0.6f, {0, 0, 1}, {-1.f, 1.f, 1.f}), {0.5f, 1.f, -1.8f}},
        ProjectorCase{"ball_from_below", [] { return desktop::ShapeLibrary::ellipsoid({0.5f, 0.3f, 0.4f}); },
                      standing(0.2f, {0, 1, 0}, glm::vec3(1.f)), {0.2f, -1.f, -1.5f}},
        ProjectorCase{"box", [] { return desktop::ShapeLibrary::box({0.6f, 0.3f, 0.4f}); }, standing(0.7f, {0.2f, 1, 0}, glm::vec3(1.f)),
                      {1.f, 1.5f, -2.f}},
        ProjectorCase{"box_mirrored_twice", [] { return desktop::ShapeLibrary::box({0.6f, 0.3f, 0.4f}); },
                      standing(0.7f, {0.2f, 1, 0}, {-1.f, -1.f, 1.f}), {1.f, 1.5f, -2.f}},
        ProjectorCase{"cylinder", [] { return desktop::ShapeLibrary::cylinder({0.3f, 0.5f, 0.3f}); },
                      standing(0.4f, {1, 0, 0}, glm::vec3(1.f)), {0.f, 1.5f, -1.6f}},
        ProjectorCase{"ring", [] { return desktop::ShapeLibrary::ring({1.f, 0.05f, 0.8f}); }, standing(0.f, {0, 1, 0}, glm::vec3(1.f)),
                      {0.f, 2.f, -3.f}}),
    [](const ::testing::TestParamInfo<ProjectorCase>& info) { return info.param.name; });

}  // namespace
