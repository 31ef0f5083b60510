#include "desktop/ShapeRunCache.h"

#include <cstring>

#include "desktop/DisplayList.h"
#include "engine/scene/SceneObject.h"

namespace desktop {

namespace {

template <typename T>
uint64_t hashedKeyPart(uint64_t seed, const T& value) {
  return fingerprint::bytes(seed, &value, sizeof(T));
}

}  // namespace

uint64_t ShapeKey::fingerprint() const {
  uint64_t h = fingerprint::bytes(0x2545F4914F6CDD1Dull, shape.data(), shape.size());
  h = hashedKeyPart(h, size);
  h = hashedKeyPart(h, world);
  h = hashedKeyPart(h, colour);
  h = fingerprint::mix(h, backdrop ? 1 : 0);
  h = hashedKeyPart(h, view.eye);
  h = hashedKeyPart(h, view.right);
  h = hashedKeyPart(h, view.up);
  h = hashedKeyPart(h, view.forward);
  const float lens[3] = {view.tanHalfFov, view.nearClip, view.farClip};
  h = hashedKeyPart(h, lens);
  return fingerprint::mix(h, uint64_t(uint32_t(view.width)) | uint64_t(uint32_t(view.height)) << 32);
}

// Compared bit for bit: the world matrix is worked out from the very bits.
static_assert(sizeof(engine::Transform) == 10 * sizeof(float), "a transform is compared as plain bytes");

bool PoseChain::holds(const engine::SceneObject& object) const {
  size_t i = 0;
  for (const engine::SceneObject* o = &object; o; o = o->parent(), ++i)
    if (i == links_.size() || std::memcmp(&o->local, &links_[i], sizeof(engine::Transform)) != 0) return false;
  return i == links_.size();
}

void PoseChain::take(const engine::SceneObject& object) {
  links_.clear();
  for (const engine::SceneObject* o = &object; o; o = o->parent()) links_.push_back(o->local);
}

CornerStore& ShapeRuns::refill() {
  parts.clear();
  if (!store || store.use_count() > 1) store = std::make_shared<CornerStore>();
  store->clear();
  return *store;
}

void ShapeRunCache::beginFrame() { ++frame_; }

ShapeRuns& ShapeRunCache::at(const engine::MeshRenderer& renderer, int camera) {
  ShapeRuns& runs = runs_[Slot{&renderer, camera}];
  runs.frame = frame_;
  return runs;
}

void ShapeRunCache::endFrame() {
  std::erase_if(runs_, [this](const auto& entry) { return entry.second.frame != frame_; });
}

}  // namespace desktop
