#include "engine/ui/Modal.h"

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

int modalCanvasOrder(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) return c->sortOrder;
  return 0;
}

// A dialog being closed this frame (its object or an ancestor destroyed) no longer holds the input.
bool modalIsLive(const Modal& m) {
  for (const SceneObject* o = &m.object(); o; o = o->parent())
    if (o->destroyed()) return false;
  return m.isActiveAndEnabled();
}

}  // namespace

void Modal::describe(TypeBuilder<Modal>& t) { t.field("kind", &Modal::kind); }

void Modal::awake() {
  for (Modal* other : engine().findAll<Modal>()) {
    if (other == this || !modalIsLive(*other) || other->kindName() != kindName()) continue;
    // The same dialog is already open: this copy never shows.
    object().setActive(false);
    engine().destroy(object());
    return;
  }
}

int Modal::sortOrder() const { return modalCanvasOrder(object()); }

bool Modal::holds(const SceneObject& candidate) const {
  for (const SceneObject* o = &candidate; o; o = o->parent())
    if (o == &object()) return true;
  return false;
}

Modal* topModal(const Engine& engine) {
  Modal* top = nullptr;
  for (Modal* m : engine.findAll<Modal>()) {
    if (!modalIsLive(*m)) continue;
    // The newest of equals wins, as it is drawn last.
    if (!top || m->sortOrder() >= top->sortOrder()) top = m;
  }
  return top;
}

bool reachable(const Engine& engine, const Component& target) {
  const Modal* top = topModal(engine);
  if (!top) return true;
  return top->holds(target.object()) || modalCanvasOrder(target.object()) > top->sortOrder();
}

}  // namespace engine
