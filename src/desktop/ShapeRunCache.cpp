#include "desktop/ShapeRunCache.h"

#include <algorithm>
#include <cstring>

#include "desktop/DisplayList.h"
#include "engine/scene/SceneObject.h"

namespace desktop {

uint64_t ShapeKey::fingerprint() const {
  // Everything but the name as one block of plain numbers, hashed in one go.
  struct Numbers {
    glm::vec3 size;
    glm::mat4 world;
    glm::vec4 colour;
    CameraView view;
    uint32_t backdropAndDetail;
  };
  static_assert(sizeof(CameraView) == 17 * 4 && sizeof(Numbers) == 41 * 4, "the numbers lie side by side, with no gaps");
  const Numbers numbers{size, world, colour, view, (backdrop ? 1u : 0u) | static_cast<uint32_t>(detail) << 1};
  return fingerprint::bytes(fingerprint::bytes(0x2545F4914F6CDD1Dull, shape.data(), shape.size()), &numbers, sizeof numbers);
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
  return refillStore(store);
}

void ShapeRunCache::beginFrame() {
  ++frame_;
  next_ = 0;
  seen_ = 0;
}

ShapeRuns& ShapeRunCache::at(const engine::MeshRenderer& renderer, int camera) {
  const Slot slot{&renderer, camera};
  const size_t place = next_++;
  ShapeRuns* runs = place < order_.size() && order_[place].first == slot ? order_[place].second : nullptr;
  if (!runs) {
    runs = &runs_[slot];
    if (place >= order_.size()) order_.resize(place + 1);
    order_[place] = {slot, runs};
  }
  if (runs->frame != frame_) ++seen_;
  runs->frame = frame_;
  return *runs;
}

// Nothing is let go while the frame asked for every entry, as it mostly does.
void ShapeRunCache::endFrame(StoreKeeper* keeper) {
  order_.resize(std::min(order_.size(), next_));
  if (seen_ == runs_.size()) return;
  for (auto entry = runs_.begin(); entry != runs_.end();) {
    ShapeRuns& runs = entry->second;
    if (runs.frame == frame_) {
      ++entry;
      continue;
    }
    if (keeper) keeper->release(runs.store, runs.shown);
    entry = runs_.erase(entry);
  }
  // What is left of the order may point at entries just let go.
  std::erase_if(order_, [this](const auto& kept) { return !runs_.contains(kept.first); });
}

void ShapeRunCache::releaseAll(StoreKeeper& keeper) {
  for (auto& [slot, runs] : runs_) keeper.release(runs.store, runs.shown);
}

}  // namespace desktop
