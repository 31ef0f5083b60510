/*
 * Keeps the object tree consistent: who is active, where things stand in the world and which list
 * owns an object. World placement is computed on demand by walking up parent_, so nothing cached
 * goes stale when an ancestor moves. Activation is pushed down instead: a change of switch or
 * parent compares the effective state before and after, and reaches the components only when it
 * differs.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void SceneObject::setActive(bool active) {
  if (active == active_) return;
  const bool wasActive = activeInHierarchy();
  active_ = active;
  // Under an inactive ancestor the state is false both times, so the new switch is only recorded.
  if (activeInHierarchy() != wasActive) propagateActivation(!wasActive);
}

void SceneObject::propagateActivation(bool nowActive) {
  // Loops over a copy, so a call that changes the list can't invalidate the iteration.
  for (auto& c : std::vector(components_)) {
    if (nowActive) {
      if (engine_->batchDepth() > 0)
        engine_->queueActivation(*c);
      else
        engine_->activate(*c);
    } else {
      engine_->deactivate(*c);
    }
  }
  // A child whose own switch is off was inactive before and stays so, with everything below it.
  for (auto& child : std::vector(children_))
    if (child->active_) child->propagateActivation(nowActive);
}

glm::mat4 SceneObject::worldMatrix() const {
  glm::mat4 m = local.matrix();
  for (const SceneObject* p = parent_; p; p = p->parent_) m = composeAffine(p->local.matrix(), m);
  return m;
}

// Position, rotation and scale composed up the parents; cheaper than matrices, and exact for
// the uniform scales the game's objects use.
SceneObject::WorldPose SceneObject::worldPose() const {
  WorldPose w{local.position, local.rotation, local.scale};
  for (const SceneObject* p = parent_; p; p = p->parent_) {
    // Scale, rotate, then move: x 3 under an unrotated parent at x 10 with scale 2 gives 10 + 2 *
    // 3 = 16.
    w.position = p->local.position + p->local.rotation * (p->local.scale * w.position);
    w.rotation = p->local.rotation * w.rotation;
    w.scale = p->local.scale * w.scale;
  }
  return w;
}

glm::vec3 SceneObject::position() const { return parent_ ? worldPose().position : local.position; }

glm::quat SceneObject::rotation() const { return parent_ ? worldPose().rotation : local.rotation; }

void SceneObject::setPosition(const glm::vec3& world) {
  if (!parent_) {
    local.position = world;
    return;
  }
  const WorldPose p = parent_->worldPose();
  // Undoes worldPose's steps in reverse: under that same parent, world x 16 gives (16 - 10) / 2 =
  // 3.
  local.position = (glm::inverse(p.rotation) * (world - p.position)) / p.scale;
}

void SceneObject::setRotation(const glm::quat& world) {
  local.rotation = parent_ ? glm::inverse(parent_->worldPose().rotation) * world : world;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  // Starts at newParent itself, so self-parenting is refused too, and throws before anything has
  // changed.
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) throw Error("an object cannot become its own descendant");
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const bool wasActive = activeInHierarchy();
  // Erasing drops the old list's owning pointer; self keeps the object alive until the new list
  // holds it.
  auto self = shared_from_this();
  auto& from = parent_ ? parent_->children_ : engine_->rootList();
  std::erase(from, self);
  parent_ = newParent;
  (newParent ? newParent->children_ : engine_->rootList()).push_back(self);
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
  // Moving under an inactive parent (or out from under one) switches the components as setActive does.
  if (active_ && activeInHierarchy() != wasActive) propagateActivation(!wasActive);
}

void SceneObject::setAsLastSibling() {
  auto self = shared_from_this();
  auto& siblings = parent_ ? parent_->children_ : engine_->rootList();
  std::erase(siblings, self);
  siblings.push_back(self);
}

Component& SceneObject::attach(std::shared_ptr<Component> component, const TypeInfo* type) {
  Component& c = *component;
  c.object_ = this;
  c.type_ = type;
  // typeid on the reference gives the most derived class, whose number as<T> compares for final
  // types.
  c.class_ = classNumber(typeid(c));
  components_.push_back(std::move(component));
  engine_->registerComponent(c);
  return c;
}

}  // namespace engine
