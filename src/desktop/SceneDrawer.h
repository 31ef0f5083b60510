#pragma once
#include <SDL.h>

#include <vector>

#include "desktop/CameraView.h"
#include "desktop/ShapeMesh.h"

namespace engine {
class Engine;
class SceneObject;
class MeshRenderer;
class ParticleEffect;
}  // namespace engine

namespace desktop {

// Draws what the scene's cameras see: every shown MeshRenderer as shaded triangles and every
// playing ParticleEffect as fluttering flakes, back to front. Large static boxes and discs
// (the stage) go first: everything else stands on them or in front of them, so no depth
// order among the smaller shapes can be wrong against them.
class SceneDrawer {
 public:
  // Clears to the first camera's background, then draws each camera's view.
  void draw(SDL_Renderer* renderer, const engine::Engine& engine, int width, int height);
  size_t trianglesDrawn() const { return trianglesDrawn_; }

  // The colour a flat or soft surface of this base colour shows with this normal.
  static glm::vec3 shade(const glm::vec3& base, const glm::vec3& normal, const glm::vec3& toEye, Finish finish);

 private:
  struct Item {
    float depth;
    bool blended;
    uint32_t first;
    uint32_t count;
    uint32_t firstSpan;
    uint32_t spanCount;
  };
  struct Span {
    SDL_Color colour;
    SDL_Rect rect;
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

  void drawView(SDL_Renderer* renderer, const CameraView& view, const engine::Engine& engine);
  void collect(const engine::SceneObject& object, const CameraView& view);
  void emitMesh(const engine::SceneObject& object, const engine::MeshRenderer& mesh, const CameraView& view);
  void emitParticles(const engine::ParticleEffect& effect, const CameraView& view);
  void emitShadows(const CameraView& view);
  void emitTriangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const CameraView& view);
  Item beginItem(bool blended) const;
  void endItem(Item item, float depth, std::vector<Item>& into);
  void submit(SDL_Renderer* renderer, std::vector<Item>& items);
  void fillSpans(const SDL_Vertex (&corners)[3], int width, int height);
  void flushGeometry(SDL_Renderer* renderer, bool blended);

  ShapeLibrary shapes_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<SDL_Vertex> ordered_;
  std::vector<Span> spans_;  // big one-colour triangles, filled row by row: far cheaper than SDL's triangles
  std::vector<SDL_Rect> rects_;
  std::vector<Item> backdrop_, shadows_, actors_;
  std::vector<Ground> grounds_;
  std::vector<Caster> casters_;
  std::vector<glm::vec3> worldPositions_, worldNormals_;
  std::vector<ViewVertex> shaded_, outline_;
  size_t trianglesDrawn_ = 0;
};

}  // namespace desktop
