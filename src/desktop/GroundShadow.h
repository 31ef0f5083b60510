#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "desktop/CameraView.h"
#include "desktop/TriangleRun.h"

namespace desktop {

// A box of the stage that catches the shadows of what stands above it.
struct ShadowGround {
  glm::vec3 min, max;
};
// A round shape that casts a shadow on the stage below it.
struct ShadowCaster {
  glm::vec3 position;
  float radius;
};

// A shadow on the stage as last drawn, kept while its caster, the ground under it and the
// camera hold to the bit.
struct KeptShadow {
  // The rim is cut into this many segments, each a triangle from the middle.
  static constexpr size_t kSegments = 16;

  ShadowCaster caster{};
  float groundTop = 0.f;
  float strength = 0.f;
  CameraView view;
  std::shared_ptr<CornerStore> store;
  TriangleRun run;
  float depth = 0.f;  // where it sorts, back to front
  size_t triangles = 0;
  uint64_t shown = 0;  // the last frame that drew it (see StoreKeeper)

  bool holds(const ShadowCaster& by, float top, const CameraView& seen) const;
  // The shadow of `by` on ground whose top is at `top`, as `seen`, darker the stronger.
  void make(const ShadowCaster& by, float top, float strength, const CameraView& seen);
  // Stands for the corners that what decides them gives, so they need not be hashed.
  uint64_t fingerprint() const;
  // The store, emptied, to be filled again; a fresh one while a display list still holds the old.
  CornerStore& refill();
};

}  // namespace desktop
