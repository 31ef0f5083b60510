#pragma once
#include <glm/glm.hpp>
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

  // --- fed by the platform or a script
  void pressTouch(int fingerId, glm::vec2 position);
  void moveTouch(int fingerId, glm::vec2 position);
  void releaseTouch(int fingerId, bool canceled = false);
  void pressKey(Key k);
  void releaseKey(Key k);
  // A whole press, down and up, within the next frame: how scripts and tools tap.
  void tapKey(Key k) {
    pressKey(k);
    releaseKey(k);
  }

  // Called by the engine at the start of each frame.
  void beginFrame();

 private:
  struct Event {
    enum class Kind { Press, Move, Release, Cancel, KeyPress, KeyRelease } kind;
    int id;
    glm::vec2 position;
  };
  struct KeyState {
    bool down = false, held = false, up = false, pressedPending = false, releasePending = false;
  };
  static int index(Key k) { return static_cast<int>(k); }
  void applyTouchEvent(const Event& e);

  std::vector<Touch> touches_;
  std::vector<Event> queued_;
  std::vector<Event> deferred_;  // a release that came in the same frame as its press waits a frame
  std::vector<int> heldBack_;    // fingers with an event deferred in this frame
  KeyState keys_[3];
};

}  // namespace engine
