#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/TriangleRun.h"

namespace desktop {

// Keeps corner stores alive for the display lists that paint from them, a frame at a time: a
// list holds the frame it recorded, one count for every run of it, rather than a count on
// each store (whose count would sit on a line the threads that made the store last wrote).
// An owner about to empty a store or let it go asks release() first: while a list still
// holds a frame that showed the store, the store is handed to that frame and its owner
// starts a fresh one. One thread, the drawing one, uses a keeper.
class StoreKeeper {
 public:
  StoreKeeper() = default;
  StoreKeeper(const StoreKeeper&) = delete;
  StoreKeeper& operator=(const StoreKeeper&) = delete;

  // A new frame: forgets the frames no list holds any longer.
  void beginFrame();
  uint64_t frame() const { return frame_; }
  // What a list that records this frame's stores holds until it lets go of the frame.
  std::shared_ptr<const void> holdFrame();
  // The store, last shown in frame `shown`, is about to be emptied or let go: if a list may
  // still paint from it, it goes to every frame such a list holds (`store` is left empty).
  void release(std::shared_ptr<CornerStore>& store, uint64_t shown);
  // Frames some list still holds.
  size_t framesHeld() const;

 private:
  struct Frame {
    uint64_t number = 0;
    std::vector<std::shared_ptr<CornerStore>> letGo;  // stores their owners moved on from
  };
  uint64_t frame_ = 0;
  std::vector<std::shared_ptr<Frame>> held_;  // frames handed to lists, oldest first
};

}  // namespace desktop
