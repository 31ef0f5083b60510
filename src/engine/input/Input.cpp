#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::pressTouch(int id, glm::vec2 p) { queued_.push_back({Event::Kind::Press, id, p}); }
void Input::moveTouch(int id, glm::vec2 p) { queued_.push_back({Event::Kind::Move, id, p}); }
void Input::releaseTouch(int id, bool canceled) {
  queued_.push_back({canceled ? Event::Kind::Cancel : Event::Kind::Release, id, {}});
}
void Input::pressKey(Key k) { queued_.push_back({Event::Kind::KeyPress, index(k), {}}); }
void Input::releaseKey(Key k) { queued_.push_back({Event::Kind::KeyRelease, index(k), {}}); }
void Input::hoverPointer(glm::vec2 p) { queued_.push_back({Event::Kind::Hover, 0, p}); }
void Input::scrollWheel(glm::vec2 steps) { queued_.push_back({Event::Kind::Wheel, 0, steps}); }
void Input::scrollTouchpad(glm::vec2 delta) { queued_.push_back({Event::Kind::Touchpad, 0, delta}); }

void Input::applyPointerEvent(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Hover:
      if (primaryFinger_ < 0) {
        pointer_ = e.position;
        hasPointer_ = true;
      }
      break;
    case Event::Kind::Wheel: scroll_ += e.position; break;
    case Event::Kind::Touchpad: touchpadScrolls_.push_back(e.position); break;
    default: break;
  }
}

// The primary pointer is the first finger down until it lifts; it then stays where it was.
void Input::followPrimary() {
  primaryReleased_ = false;
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == primaryFinger_; });
  if (it == touches_.end() && primaryFinger_ >= 0) primaryFinger_ = -1;
  if (primaryFinger_ < 0)
    for (const Touch& t : touches_)
      if (t.phase == TouchPhase::Began) {
        primaryFinger_ = t.fingerId;
        it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& x) { return x.fingerId == primaryFinger_; });
        break;
      }
  if (it == touches_.end()) return;
  pointer_ = it->position;
  hasPointer_ = true;
  if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
    primaryReleased_ = true;
    primaryFinger_ = -1;
  }
}

void Input::applyTouchEvent(const Event& e) {
  // Once one event of a finger waits a frame, that finger's later events wait behind it, so
  // quick taps within one frame are each seen in order rather than lost.
  auto defer = [&] {
    deferred_.push_back(e);
    heldBack_.push_back(e.id);
  };
  if (std::find(heldBack_.begin(), heldBack_.end(), e.id) != heldBack_.end()) return defer();
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
  switch (e.kind) {
    case Event::Kind::Press:
      if (it == touches_.end())
        touches_.push_back({e.id, TouchPhase::Began, e.position});
      else if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled)
        defer();  // the finger's last touch is still being seen ending
      break;
    case Event::Kind::Move:
      if (it != touches_.end() && it->phase != TouchPhase::Began) {
        it->phase = TouchPhase::Moved;
        it->position = e.position;
      } else if (it != touches_.end()) {
        it->position = e.position;
      }
      break;
    case Event::Kind::Release:
    case Event::Kind::Cancel:
      if (it == touches_.end()) break;
      if (it->phase == TouchPhase::Began) {
        defer();  // the game sees the touch begin before it sees it end
      } else {
        it->phase = e.kind == Event::Kind::Cancel ? TouchPhase::Canceled : TouchPhase::Ended;
      }
      break;
    default:
      break;
  }
}

void Input::beginFrame() {
  // Touches that ended last frame are gone; the rest hold still unless an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
  std::vector<Event> events = std::move(deferred_);
  deferred_.clear();
  heldBack_.clear();
  events.insert(events.end(), queued_.begin(), queued_.end());
  queued_.clear();
  scroll_ = {0.f, 0.f};
  touchpadScrolls_.clear();
  typed_ = std::move(typedPending_);
  typedPending_.clear();
  edits_ = std::move(editsPending_);
  editsPending_.clear();

  for (auto& k : keys_) {
    k.down = k.up = false;
    if (k.releasePending) {
      k.held = false;
      k.up = true;
      k.releasePending = false;
    }
  }
  for (const Event& e : events) {
    if (e.kind == Event::Kind::KeyPress) {
      KeyState& k = keys_[e.id];
      if (!k.held) k.down = true;
      k.held = true;
    } else if (e.kind == Event::Kind::KeyRelease) {
      KeyState& k = keys_[e.id];
      if (k.down) {
        k.releasePending = true;  // pressed and released within one frame: held for this frame
      } else if (k.held) {
        k.held = false;
        k.up = true;
      }
    } else if (e.kind == Event::Kind::Hover || e.kind == Event::Kind::Wheel || e.kind == Event::Kind::Touchpad) {
      applyPointerEvent(e);
    } else {
      applyTouchEvent(e);
    }
  }
  followPrimary();
}

}  // namespace engine
