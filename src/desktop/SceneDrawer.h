#pragma once
#include <SDL.h>

#include <vector>

#include "desktop/CameraView.h"
#include "desktop/Rasteriser.h"
#include "desktop/ShapeMesh.h"
#include "desktop/TriangleBands.h"

namespace engine {
class Engine;
class SceneObject;
class MeshRenderer;
class ParticleEffect;
class Camera;
}  // namespace engine

namespace desktop {

// Draws what the scene's cameras see: every shown MeshRenderer as shaded triangles and every
// playing ParticleEffect as fluttering flakes, back to front. Large static boxes and discs
// (the stage) go first: everything else stands on them or in front of them, so no depth
// order among the smaller shapes can be wrong against them.
class SceneDrawer {
 public:
  // Threads that help paint each frame (see TriangleBands).
  explicit SceneDrawer(int paintHelpers) : bands_(paintHelpers) {}

  // Clears to the first camera's background, then draws each camera's view.
  void draw(Rasteriser& raster, const engine::Engine& engine);
  // One camera's view alone, on its own background.
  void drawCamera(Rasteriser& raster, const engine::Engine& engine, const engine::Camera& camera);
  size_t trianglesDrawn() const { return trianglesDrawn_; }

  // The colour a flat or soft surface of this base colour shows with this normal.
  static glm::vec3 shade(const glm::vec3& base, const glm::vec3& normal, const glm::vec3& toEye, Finish finish);

 private:
  struct Item {
    float depth;
    uint32_t first;
    uint32_t count;
  };
  struct ViewVertex {
    glm::vec3 view;
    glm::vec4 colour;
  };
  struct Ground {
    glm::vec3 min, max;
  };
  struct Caster {
    glm::vec3 position;
    float radius;
  };

  void collectView(const CameraView& view, const engine::Engine& engine);
  void collect(const engine::SceneObject& object, const CameraView& view);
  void emitMesh(const engine::SceneObject& object, const engine::MeshRenderer& mesh, const CameraView& view);
  void emitParticles(const engine::ParticleEffect& effect, const CameraView& view);
  void emitShadows(const CameraView& view);
  static void project(const std::vector<ViewVertex>& vertices, std::vector<RasterVertex>& pixels, const CameraView& view);
  void emitTriangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const CameraView& view);
  Item beginItem() const;
  void endItem(Item item, float depth, std::vector<Item>& into);
  void order(std::vector<Item>& items);

  ShapeLibrary shapes_;
  TriangleBands bands_;
  std::vector<RasterVertex> vertices_;  // one view's triangles as they are collected
  std::vector<RasterVertex> ordered_;   // every view's, back to front
  std::vector<Item> backdrop_, shadows_, actors_;
  std::vector<Ground> grounds_;
  std::vector<Caster> casters_;
  std::vector<glm::vec3> worldPositions_, worldNormals_;
  std::vector<ViewVertex> shaded_, outline_;
  std::vector<RasterVertex> shadedPixels_, outlinePixels_;  // the same, projected once for all their triangles
  size_t trianglesDrawn_ = 0;
};

}  // namespace desktop
