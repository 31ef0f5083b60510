/*
 * Looks up an object's components by kind once and hands back the kept result while its component
 * list is unchanged. of() finds the entry, through the order of the last frame or else the map,
 * checks it against the object and sorts it out again on a mismatch. nextFrame() must come between
 * frames, as it restarts that order and now and then drops old entries.
 */
#include "desktop/UiParts.h"

#include "engine/render/Renderers.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BackdropBlur.h"
#include "engine/ui/DropShadow.h"
#include "engine/ui/Layout.h"
#include "engine/ui/VectorIcon.h"
#include "loading/VideoPlayer.h"

namespace desktop {

namespace {
// Both the gap between sweeps and the age they allow: an entry last seen in frame 119 goes at 240,
// one seen in 120 only at 360.
constexpr uint64_t kPartsKeptFrames = 120;
}

UiParts UiPartsIndex::sortOut(const engine::SceneObject& object) {
  UiParts p;
  p.canvas = object.getComponent<engine::Canvas>();
  p.button = object.getComponent<engine::Button>();
  p.mask = object.getComponent<engine::RectMask>();
  p.blur = object.getComponent<engine::BackdropBlur>();
  p.image = object.getComponent<engine::Image>();
  p.shadow = object.getComponent<engine::DropShadow>();
  p.icon = object.getComponent<engine::VectorIcon>();
  p.video = object.getComponent<game::VideoPlayer>();
  p.label = object.getComponent<engine::TextLabel>();
  return p;
}

// A component still alive at the address it had is the same component.
bool UiPartsIndex::Kept::stillHeldBy(const engine::SceneObject& object) const {
  const auto& now = object.components();
  if (now.size() != components.size()) return false;
  for (size_t i = 0; i < now.size(); ++i)
    if (now[i].get() != components[i] || alive[i].expired()) return false;
  return true;
}

UiPartsIndex::Kept& UiPartsIndex::find(const engine::SceneObject& object) {
  const size_t at = next_++;
  // An object inserted early shifts those after it: each misses here once, is looked up in the map
  // and rewrites its place, so the next frame hits again.
  if (at < order_.size() && order_[at].first == &object) return *order_[at].second;
  Kept& kept = kept_[&object];  // entries of a node map stay where they are
  if (at >= order_.size()) order_.resize(at + 1);
  order_[at] = {&object, &kept};
  return kept;
}

const UiParts& UiPartsIndex::of(const engine::SceneObject& object) {
  Kept& kept = find(object);
  kept.lastSeen = frame_;
  if (kept.sorted && kept.stillHeldBy(object)) return kept.parts;
  kept.sorted = true;
  kept.components.clear();
  kept.alive.clear();
  for (const auto& c : object.components()) {
    kept.components.push_back(c.get());
    kept.alive.push_back(c);
  }
  kept.parts = sortOut(object);
  ++sortedOut_;
  return kept.parts;
}

void UiPartsIndex::nextFrame() {
  ++frame_;
  next_ = 0;
  if (frame_ % kPartsKeptFrames != 0) return;
  order_.clear();  // it may point at entries about to go
  std::erase_if(kept_, [&](const auto& entry) { return entry.second.lastSeen + kPartsKeptFrames < frame_; });
}

}  // namespace desktop
