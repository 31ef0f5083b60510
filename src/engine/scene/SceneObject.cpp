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
  if (activeInHierarchy() != wasActive) propagateActivation(!wasActive);
}

void SceneObject::propagateActivation(bool nowActive) {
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
  for (auto& child : std::vector(children_))
    if (child->active_) child->propagateActivation(nowActive);
}

glm::mat4 SceneObject::worldMatrix() const {
  glm::mat4 m = local.matrix();
  for (const SceneObject* p = parent_; p; p = p->parent_) m = p->local.matrix() * m;
  return m;
}

glm::vec3 SceneObject::position() const {
  if (!parent_) return local.position;
  return glm::vec3(parent_->worldMatrix() * glm::vec4(local.position, 1.f));
}

glm::quat SceneObject::rotation() const {
  glm::quat q = local.rotation;
  for (const SceneObject* p = parent_; p; p = p->parent_) q = p->local.rotation * q;
  return q;
}

void SceneObject::setPosition(const glm::vec3& world) {
  local.position = parent_ ? glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1.f)) : world;
}

void SceneObject::setRotation(const glm::quat& world) {
  local.rotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) throw Error("an object cannot become its own descendant");
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  auto self = shared_from_this();
  auto& from = parent_ ? parent_->children_ : engine_->rootList();
  std::erase(from, self);
  parent_ = newParent;
  (newParent ? newParent->children_ : engine_->rootList()).push_back(self);
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
}

Component& SceneObject::attach(std::shared_ptr<Component> component, const TypeInfo* type) {
  Component& c = *component;
  c.object_ = this;
  c.type_ = type;
  components_.push_back(std::move(component));
  engine_->registerComponent(c);
  return c;
}

}  // namespace engine
