#include "desktop/StoreKeeper.h"

#include <algorithm>

namespace desktop {

void StoreKeeper::beginFrame() {
  ++frame_;
  // The keeper's own count is the last: no list holds the frame.
  std::erase_if(held_, [](const std::shared_ptr<Frame>& f) { return f.use_count() == 1; });
}

std::shared_ptr<const void> StoreKeeper::holdFrame() {
  if (held_.empty() || held_.back()->number != frame_) {
    held_.push_back(std::make_shared<Frame>());
    held_.back()->number = frame_;
  }
  return held_.back();
}

void StoreKeeper::release(std::shared_ptr<CornerStore>& store, uint64_t shown) {
  if (!store || held_.empty()) return;  // what a frame always finds: no list kept from an earlier one
  bool handed = false;
  for (const std::shared_ptr<Frame>& f : held_)
    if (f->number <= shown && f.use_count() > 1) {
      f->letGo.push_back(store);
      handed = true;
    }
  if (handed) store.reset();
}

size_t StoreKeeper::framesHeld() const {
  return static_cast<size_t>(std::count_if(held_.begin(), held_.end(), [](const auto& f) { return f.use_count() > 1; }));
}

}  // namespace desktop
