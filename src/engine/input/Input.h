#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen; position in pixels, measured from the bottom-left corner.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.f};
};

enum class Key { Space, P, Escape };

// Keys that edit a focused text field.
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter };

// The touch and key state the game reads during a frame. Raw events from the platform or a
// script are queued and become this frame's state when the frame starts, so every component
// of the frame sees the same touches.
class Input {
 public:
  // --- read by the game
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_.at(index); }
  bool keyDown(Key k) const { return keys_[index(k)].down; }
  bool key(Key k) const { return keys_[index(k)].held; }
  bool keyUp(Key k) const { return keys_[index(k)].up; }
  // The primary pointer: the mouse, or the first finger down. Its position is also known
  // while it hovers (no button held), once it has moved over the screen.
  bool hasPointer() const { return hasPointer_; }
  glm::vec2 pointerPosition() const { return pointer_; }
  bool pointerHeld() const { return primaryFinger_ >= 0; }
  bool pointerReleased() const { return primaryReleased_; }
  // This frame's wheel steps (y > 0: turned away from the player) and touchpad scroll events
  // (screen-event convention: y > 0 moves the view down, ten units to a wheel step).
  glm::vec2 scrollDelta() const { return scroll_; }
  const std::vector<glm::vec2>& touchpadScrolls() const { return touchpadScrolls_; }
  // This frame's typed or pasted text (UTF-8) and editing keys, in the order they came.
  const std::string& typedText() const { return typed_; }
  const std::vector<EditKey>& editKeys() const { return edits_; }

  // --- fed by the platform or a script
  void pressTouch(int fingerId, glm::vec2 position);
  void moveTouch(int fingerId, glm::vec2 position);
  void releaseTouch(int fingerId, bool canceled = false);
  void pressKey(Key k);
  void releaseKey(Key k);
  // A mouse moving with no button held.
  void hoverPointer(glm::vec2 position);
  void scrollWheel(glm::vec2 steps);
  void scrollTouchpad(glm::vec2 delta);
  void typeText(const std::string& utf8) { typedPending_ += utf8; }
  void pressEditKey(EditKey k) { editsPending_.push_back(k); }
  // A whole press, down and up, within the next frame: how scripts and tools tap.
  void tapKey(Key k) {
    pressKey(k);
    releaseKey(k);
  }

  // Called by the engine at the start of each frame.
  void beginFrame();

 private:
  struct Event {
    enum class Kind { Press, Move, Release, Cancel, KeyPress, KeyRelease, Hover, Wheel, Touchpad } kind;
    int id;
    glm::vec2 position;
  };
  struct KeyState {
    bool down = false, held = false, up = false, pressedPending = false, releasePending = false;
  };
  static int index(Key k) { return static_cast<int>(k); }
  void applyTouchEvent(const Event& e);
  void applyPointerEvent(const Event& e);
  void followPrimary();

  std::vector<Touch> touches_;
  std::vector<Event> queued_;
  std::vector<Event> deferred_;  // a release that came in the same frame as its press waits a frame
  std::vector<int> heldBack_;    // fingers with an event deferred in this frame
  KeyState keys_[3];
  glm::vec2 pointer_{0.f};
  bool hasPointer_ = false;
  int primaryFinger_ = -1;
  bool primaryReleased_ = false;
  glm::vec2 scroll_{0.f};
  std::vector<glm::vec2> touchpadScrolls_;
  std::string typed_, typedPending_;
  std::vector<EditKey> edits_, editsPending_;
};

}  // namespace engine
