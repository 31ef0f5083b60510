#pragma once
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "desktop/CameraView.h"
#include "desktop/ConvexOutline.h"
#include "desktop/ShapeMesh.h"
#include "desktop/TriangleRun.h"

namespace desktop {

// A corner in the camera's space with the colour it shows.
struct ViewVertex {
  glm::vec3 view;
  glm::vec4 colour;
};

inline SDL_Color toPixelColour(const glm::vec4& c) {
  auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Cuts a triangle at the near plane and adds what is left in front of it (none, one or two
// triangles) to `out`, in pixels. Gives the number of triangles added.
int projectClipped(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const CameraView& view, CornerStore& out);

// Turns a shape into shaded, projected triangles as one camera sees it: the faces turned
// towards the eye, each part's outline (the surface pushed out along its normals) before
// the part itself.
class ShapeProjector {
 public:
  struct Placed {
    glm::mat4 world;
    glm::vec4 colour;
    float outlineWidth;  // world units; unused for a shape without an outline
  };
  struct Part {
    uint32_t first, count;  // corners added
    uint32_t outline;       // of them the outline's, which come first
    float farthest;         // depth of the part's farthest corner
  };
  // Appends every part's triangles to `out` and says where each part's went in `parts`.
  // Gives the number of triangles added.
  size_t project(const ShapeMesh& mesh, const Placed& placed, const CameraView& view, CornerStore& out, std::vector<Part>& parts);

  // The colour a flat or soft surface of this base colour shows with this normal.
  static glm::vec3 shade(const glm::vec3& base, const glm::vec3& normal, const glm::vec3& toEye, Finish finish);

 private:
  // What is the same for every corner of one shape.
  struct Lighting {
    glm::mat4 toView;    // the shape's own units to the camera's space
    glm::mat3 normals;   // its normals the same way
    glm::vec3 light;     // towards the light, in the camera's space
    glm::vec3 base;
    float alpha;
    glm::vec4 outlineColour;
    SDL_Color outline;  // the same, as the pixels show it
    float mirror;       // -1 when the placing turns space inside out, else 1
  };
  static glm::vec3 shadeLit(const glm::vec3& base, const glm::vec3& normal, const glm::vec3& toEye, const glm::vec3& light, Finish finish);
  size_t projectPart(const MeshPart& part, const ShapeMesh& mesh, const Placed& placed, const Lighting& lit, const CameraView& view,
                     CornerStore& out, float& farthest, uint32_t& outlineCorners);
  // How near the corners come to the eye.
  struct Reach {
    float nearestOutline = INFINITY;  // depth of the outline's nearest corner
    bool inFront = true, outlineInFront = true;  // every corner (no number is not) in front of the near plane
  };
  // Places the corners, the outline's too when `outlined`; their places in the camera's space
  // only when `outlineInView`. Widens `farthest` to the farthest corner.
  Reach placeCorners(const MeshPart& part, bool outlined, bool outlineInView, float outlineWidth, const Lighting& lit,
                     const CameraView& view, float& farthest);
  // A solid part whose corners each stand in one place: its outline takes them as they are placed.
  static bool outlinedAsPlaced(const MeshPart& part) {
    return part.convexity == Convexity::Solid && part.distinct.size() == part.vertices.size();
  }
  // `inFront` when the nearest corner is in front of the near plane, `allInFront` when every one is.
  size_t outline(const MeshPart& part, const Lighting& lit, bool inFront, bool allInFront, const CameraView& view, CornerStore& out);
  bool facesEye(const MeshPart& part, size_t first, const std::vector<ViewVertex>& corners) const;
  // The triangles that face the eye, into shown_. `allInFront` when no corner is behind the near plane.
  void cull(const MeshPart& part, const Lighting& lit, const std::vector<ViewVertex>& corners, const std::vector<RasterVertex>& pixels,
            const CameraView& view, bool allInFront);
  // Their colours as numbers too when `cutting`: only a triangle cut at the near plane mixes them.
  void shadeShown(const MeshPart& part, const ShapeMesh& mesh, const Lighting& lit, bool cutting);
  // Adds the shown triangles to `out`, cut at the near plane where they reach past it.
  size_t emit(const MeshPart& part, const std::vector<ViewVertex>& corners, const std::vector<RasterVertex>& pixels,
              const CameraView& view, CornerStore& out, bool allInFront);

  std::vector<glm::vec3> normals_;  // in the camera's space
  std::vector<ViewVertex> shaded_, outline_;
  std::vector<RasterVertex> shadedPixels_, outlinePixels_;  // the same, projected once for all their triangles
  // The first index of each triangle that shows, the first shownCount_ of shown_; both lists
  // keep their length from shape to shape, so that nothing is cleared or filled in vain.
  std::vector<uint32_t> shown_;
  size_t shownCount_ = 0;
  std::span<const uint32_t> shown() const { return {shown_.data(), shownCount_}; }
  std::vector<uint8_t> needed_;   // whether a corner is one of theirs
  std::vector<RasterVertex> emitted_;  // their corners on the way to the store
  std::vector<uint32_t> lit_;     // the corners that are, in order: the first litCount_
  size_t litCount_ = 0;
  ConvexOutline convexOutline_;
};

}  // namespace desktop
