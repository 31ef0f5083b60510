#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Engine;

// What a UI element learns from the pointer, positions in screen pixels from the
// bottom-left corner. A component takes part by deriving from this as well as from
// Component, and joining the engine's PointerDispatcher while it is enabled.
class PointerReceiver {
 public:
  virtual ~PointerReceiver() = default;
  virtual void onPointerEnter() {}
  virtual void onPointerExit() {}
  // The pointer went down on the element and has moved past the drag threshold.
  virtual void onBeginDrag(glm::vec2) {}
  virtual void onDrag(glm::vec2) {}
  virtual void onEndDrag(glm::vec2) {}
  // A drag ended over this element.
  virtual void onDrop(glm::vec2) {}
  // The frame's screen events: one touchpad scroll event each (see Input), or, when there was
  // none, one plain event (isScroll false).
  virtual void onScreenEvent(bool, glm::vec2) {}
};

// Sends the primary pointer's enter, leave, drag and drop events to the receivers under it.
// A drag belongs to the topmost receiver under the point where the pointer went down.
class PointerDispatcher {
 public:
  // Pixels the pointer must travel before a press becomes a drag: a tap stays a tap.
  static constexpr float kDragThreshold = 10.f;

  void join(Component& component, PointerReceiver& receiver);
  void leave(const Component& component);
  void process(Engine& engine);

 private:
  struct Member {
    std::weak_ptr<Component> component;
    PointerReceiver* receiver;
    bool inside = false;
  };
  Member* topmostAt(glm::vec2 point);
  void sendEnterLeave(glm::vec2 point, bool known);

  std::vector<Member> members_;
  std::weak_ptr<Component> pressedOn_;
  PointerReceiver* pressedReceiver_ = nullptr;
  glm::vec2 pressAt_{0.f};
  bool pressing_ = false, dragging_ = false;
};

}  // namespace engine
