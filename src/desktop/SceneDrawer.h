#pragma once
#include <SDL.h>

#include <deque>
#include <memory>
#include <vector>

#include "desktop/CameraView.h"
#include "desktop/DisplayList.h"
#include "desktop/Rasteriser.h"
#include "desktop/ShapeMesh.h"
#include "desktop/ShapeProjector.h"
#include "desktop/ShapeRunCache.h"
#include "desktop/StoreKeeper.h"
#include "desktop/TriangleBands.h"
#include "desktop/TriangleRun.h"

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
// order among the smaller shapes can be wrong against them. A shape's triangles are kept
// while neither it nor the camera moves, and painted as one run.
class SceneDrawer {
 public:
  // Threads that help paint each frame (see TriangleBands).
  explicit SceneDrawer(int paintHelpers) : bands_(paintHelpers) {}
  // Remakes and paints on a crew shared with other work of the frame.
  explicit SceneDrawer(std::shared_ptr<WorkCrew> crew) : bands_(std::move(crew)) {}
  // Hands the stores a display list may still paint from to the frames it holds.
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Clears to the first camera's background, then draws each camera's view. A recording
  // rasteriser may pass the list it records into, which then takes each shape as one command
  // and holds the frame: what it paints from stays as it was until the list lets go.
  void draw(Rasteriser& raster, const engine::Engine& engine, DisplayList* list = nullptr);
  // One camera's view alone, on its own background.
  void drawCamera(Rasteriser& raster, const engine::Engine& engine, const engine::Camera& camera);
  size_t trianglesDrawn() const { return trianglesDrawn_; }
  // Of the shapes the last draw showed, those whose triangles were made again and those kept.
  size_t shapesRemade() const { return remade_; }
  size_t shapesKept() const { return kept_; }

  // The colour a flat or soft surface of this base colour shows with this normal.
  static glm::vec3 shade(const glm::vec3& base, const glm::vec3& normal, const glm::vec3& toEye, Finish finish) {
    return ShapeProjector::shade(base, normal, toEye, finish);
  }

 private:
  struct Item {
    float depth;
    uint32_t run;  // in runs_
  };
  // What the walk through the scene met, in its order: a shape, whose runs may still be
  // being made, or a flake already made.
  struct Met {
    ShapeRuns* shape;  // none for a flake
    uint32_t run;
    float depth;
  };
  // A shape whose triangles are made again this frame.
  struct Remake {
    ShapeRuns* runs;
    ShapeKey key;
    const ShapeMesh* mesh;
    float centreDepth;
    size_t work;  // corners to shade, for sharing the remakes out evenly
  };
  // A shadow made again this frame.
  struct ShadowJob {
    KeptShadow* shadow;
    ShadowCaster caster;
    float groundTop, strength;
  };
  // One thread's tools for remaking shapes.
  struct Maker {
    ShapeProjector projector;
    std::vector<ShapeProjector::Part> parts;
  };

  void beginFrame();
  void collectView(const CameraView& view, int camera, const engine::Engine& engine);
  void collect(const engine::SceneObject& object, const CameraView& view, int camera);
  void emitMesh(const engine::SceneObject& object, const engine::MeshRenderer& mesh, const CameraView& view, int camera);
  static bool stillHolds(const ShapeRuns& runs, const engine::SceneObject& object, const engine::MeshRenderer& renderer,
                         const CameraView& view);
  void meet(ShapeRuns& runs);
  void remakeAll(const CameraView& view);
  static void remake(Remake& job, const CameraView& view, Maker& maker);
  void takeKeys();
  void place();
  static void noteStage(ShapeRuns& runs, const engine::SceneObject& object, const engine::MeshRenderer& renderer,
                        const ShapeMesh& mesh, const glm::mat4& world, bool backdrop);
  void emitParticles(const engine::ParticleEffect& effect, const CameraView& view);
  void planShadows(const CameraView& view, int camera);
  void placeShadows(int camera);
  const ShadowGround* groundBelow(const ShadowCaster& caster) const;
  void emitLoose(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const CameraView& view);
  uint32_t beginLoose() const { return static_cast<uint32_t>(loose_->size()); }
  TriangleRun endLoose(uint32_t first) const;
  void add(const TriangleRun& run, float depth, std::vector<Item>& into);
  void order(std::vector<Item>& items);

  ShapeLibrary shapes_;
  StoreKeeper keeper_;  // the stores of the frames display lists still hold
  ShapeRunCache cache_;
  TriangleBands bands_;
  std::vector<std::unique_ptr<Maker>> makers_;  // one for each thread that remakes
  std::shared_ptr<CornerStore> loose_;   // this frame's flakes, made anew every frame (shadows keep stores of their own)
  std::vector<Met> met_;
  std::vector<Remake> remakes_;
  std::vector<ShadowJob> shadowJobs_;
  std::deque<TriangleRun> looseRuns_;          // this frame's flakes, which nothing keeps
  std::vector<const TriangleRun*> runs_;      // one view's, as they are collected
  std::vector<const TriangleRun*> ordered_;   // every view's, back to front
  std::vector<Item> backdrop_, shadows_, actors_;
  std::vector<uint64_t> sortKeys_;  // one layer's, as it is put in order
  std::vector<ShadowGround> grounds_;
  std::vector<ShadowCaster> casters_;
  std::vector<std::vector<KeptShadow>> shadowsKept_;  // each camera's
  size_t trianglesDrawn_ = 0, remade_ = 0, kept_ = 0;
};

}  // namespace desktop
