/*
 * Turns each frame's pointer state into enter, exit, drag, drop and screen events for the joined
 * receivers. process() drops expired members, updates who the pointer is inside, then carries the
 * press from start to release, and sends the screen events last. The pressed receiver is
 * remembered apart from the member list, so a drag stays with it wherever the pointer goes.
 */
#include "engine/ui/PointerEvents.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Modal.h"

namespace engine {

namespace {

bool liveAndActive(const std::weak_ptr<Component>& w) {
  auto c = w.lock();
  return c && c->isActiveAndEnabled();
}

int sortOrderOf(const Component& c) {
  auto* layout = c.object().getComponent<LayoutRect>();
  const Canvas* canvas = layout ? layout->canvas() : nullptr;
  return canvas ? canvas->sortOrder : 0;
}

}  // namespace

void PointerDispatcher::join(Component& component, PointerReceiver& receiver) {
  // Leaving first keeps a component from being listed twice; joining again moves it to the end,
  // where it wins ties.
  leave(component);
  members_.push_back({component.weak_from_this(), &receiver, false});
}

void PointerDispatcher::leave(const Component& component) {
  std::erase_if(members_, [&](const Member& m) {
    auto c = m.component.lock();
    return !c || c.get() == &component;
  });
}

PointerDispatcher::Member* PointerDispatcher::topmostAt(glm::vec2 point) {
  Member* top = nullptr;
  int topOrder = 0;
  for (Member& m : members_) {
    if (!liveAndActive(m.component)) continue;
    auto c = m.component.lock();
    if (!screenRectOf(c->object()).contains(point)) continue;
    if (!reachable(c->engine(), *c)) continue;
    const int order = sortOrderOf(*c);
    // Among equal orders the later member wins: with orders 0, 5, 5 the third is returned.
    if (!top || order >= topOrder) {
      top = &m;
      topOrder = order;
    }
  }
  return top;
}

void PointerDispatcher::sendEnterLeave(glm::vec2 point, bool known) {
  for (Member& m : members_) {
    auto c = m.component.lock();
    // Neither canvas order nor dialogs count here, so overlapping receivers can all be inside at
    // once. A disabled member counts as outside and gets its exit.
    const bool inside = known && c && c->isActiveAndEnabled() && screenRectOf(c->object()).contains(point);
    if (inside == m.inside) continue;
    m.inside = inside;
    if (!c) continue;
    c->engine().guarded(*c, [&] { inside ? m.receiver->onPointerEnter() : m.receiver->onPointerExit(); });
  }
}

void PointerDispatcher::process(Engine& engine) {
  std::erase_if(members_, [](const Member& m) { return m.component.expired(); });
  if (members_.empty()) return;
  const Input& input = engine.input();
  const glm::vec2 at = input.pointerPosition();
  sendEnterLeave(at, input.hasPointer());
  // Copies: a handler may make receivers join or leave.
  auto deliver = [&](const std::weak_ptr<Component>& w, PointerReceiver* r, auto call) {
    if (auto c = w.lock()) engine.guarded(*c, [&] { call(*r); });
  };
  if (input.pointerHeld() && !pressing_) {
    // Set even when nothing was hit, so a press begun on empty space cannot pick up an element it
    // later slides over.
    pressing_ = true;
    dragging_ = false;
    pressAt_ = at;
    Member* m = topmostAt(at);
    pressedOn_ = m ? m->component : std::weak_ptr<Component>();
    pressedReceiver_ = m ? m->receiver : nullptr;
  }
  // Measured straight from the press point: from (100, 100) to (106, 108) is exactly 10 pixels and
  // begins the drag. onDrag follows from the next frame on.
  if (pressing_ && !dragging_ && pressedReceiver_ && glm::length(at - pressAt_) >= kDragThreshold &&
      liveAndActive(pressedOn_)) {
    dragging_ = true;
    deliver(pressedOn_, pressedReceiver_, [&](PointerReceiver& r) { r.onBeginDrag(at); });
  } else if (dragging_ && input.pointerHeld()) {
    deliver(pressedOn_, pressedReceiver_, [&](PointerReceiver& r) { r.onDrag(at); });
  }
  if (pressing_ && !input.pointerHeld()) {
    if (dragging_) {
      deliver(pressedOn_, pressedReceiver_, [&](PointerReceiver& r) { r.onEndDrag(at); });
      // Looked up after onEndDrag, so what that handler hid or moved counts; the dragged element
      // itself can be the one found.
      if (Member* m = topmostAt(at)) {
        auto w = m->component;
        deliver(w, m->receiver, [&](PointerReceiver& r) { r.onDrop(at); });
      }
    }
    pressing_ = dragging_ = false;
    pressedOn_.reset();
    pressedReceiver_ = nullptr;
  }
  std::vector<std::pair<std::weak_ptr<Component>, PointerReceiver*>> all;
  for (Member& m : members_)
    if (liveAndActive(m.component)) all.emplace_back(m.component, m.receiver);
  for (auto& [w, r] : all) {
    if (input.touchpadScrolls().empty()) deliver(w, r, [&](PointerReceiver& x) { x.onScreenEvent(false, {}); });
    for (glm::vec2 d : input.touchpadScrolls()) deliver(w, r, [&](PointerReceiver& x) { x.onScreenEvent(true, d); });
  }
}

}  // namespace engine
