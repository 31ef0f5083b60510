#include "desktop/ShapeRunCache.h"

namespace desktop {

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
