#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/CameraView.h"
#include "desktop/GroundShadow.h"
#include "desktop/ShapeMesh.h"
#include "desktop/StoreKeeper.h"
#include "desktop/TriangleRun.h"
#include "engine/scene/Transform.h"

namespace engine {
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace desktop {

// Everything that decides a shape's triangles on the screen: the same key gives the same
// corners, so they are kept from frame to frame while it holds.
struct ShapeKey {
  std::string shape;
  glm::vec3 size{0.f};
  glm::mat4 world{1.f};
  glm::vec4 colour{0.f};
  bool backdrop = false;
  CameraView view;
  int detail = 0;  // the level the shape was cut at for its size on the screen (see RoundDetail)
  bool operator==(const ShapeKey&) const = default;
  // Stands for the corners the key gives, so they need not be hashed one by one.
  uint64_t fingerprint() const;
};

// The local transforms of an object and of each of its parents, the object's first. A world
// matrix is made of these alone, so while they all hold to the bit it holds too.
class PoseChain {
 public:
  bool holds(const engine::SceneObject& object) const;
  void take(const engine::SceneObject& object);

 private:
  std::vector<engine::Transform> links_;
};

// One MeshRenderer's triangles as one camera last saw them, part by part.
struct ShapeRuns {
  struct Part {
    TriangleRun run;
    float depth;  // where it sorts, back to front
  };
  ShapeKey key;
  bool made = false;
  const ShapeMesh* mesh = nullptr;  // the library's mesh for the key's shape and size
  std::shared_ptr<CornerStore> store;
  std::vector<Part> parts;
  size_t triangles = 0;
  uint64_t frame = 0;  // the last frame that drew it
  uint64_t shown = 0;  // the same as the drawer's StoreKeeper counts it
  // What decided the key besides the renderer, as it stood when the key was last worked out:
  // while it all holds, so does the key, and none of it need be worked out again.
  PoseChain pose;
  bool rigid = false;  // the object held a RigidBody
  // What the shape adds to the stage's shadows, worked out with the key.
  std::optional<ShadowGround> ground;
  std::optional<ShadowCaster> caster;

  // The store, emptied, to be filled again; a fresh one while a display list still holds the old.
  CornerStore& refill();
};

// The runs of every shape drawn lately, per renderer and camera. Whatever a frame did not
// draw is let go at its end.
class ShapeRunCache {
 public:
  void beginFrame();
  ShapeRuns& at(const engine::MeshRenderer& renderer, int camera);
  // Lets go of what the frame did not draw; their stores go through the keeper, if given.
  void endFrame(StoreKeeper* keeper = nullptr);
  // Hands every store to the keeper, as the drawer goes.
  void releaseAll(StoreKeeper& keeper);
  size_t size() const { return runs_.size(); }

 private:
  struct Slot {
    const engine::MeshRenderer* renderer;
    int camera;
    bool operator==(const Slot&) const = default;
  };
  struct SlotHash {
    size_t operator()(const Slot& s) const {
      return std::hash<const void*>()(s.renderer) ^ (static_cast<size_t>(s.camera) * 0x9E3779B97F4A7C15ull);
    }
  };
  std::unordered_map<Slot, ShapeRuns, SlotHash> runs_;  // entries of a node map stay where they are
  // The slots in the order the last frame asked for them: a frame asks in the same order as
  // the one before, so most are found at the next place without hashing.
  std::vector<std::pair<Slot, ShapeRuns*>> order_;
  size_t next_ = 0;
  size_t seen_ = 0;  // entries asked for this frame, each counted once
  uint64_t frame_ = 0;
};

}  // namespace desktop
