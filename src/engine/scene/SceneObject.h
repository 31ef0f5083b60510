#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

// An object in a loaded scene: name, tag, active switch, a place in the hierarchy, a
// transform and components.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  SceneObject(Engine& engine, uint64_t id, std::string name) : name(std::move(name)), engine_(&engine), id_(id) {}
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag;
  Transform local;

  Engine& engine() const { return *engine_; }
  uint64_t id() const { return id_; }
  Ref<SceneObject> ref() { return Ref<SceneObject>(shared_from_this()); }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);
  bool destroyed() const { return destroyed_; }

  // World placement, derived from the parents.
  struct WorldPose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  WorldPose worldPose() const;
  glm::mat4 worldMatrix() const;
  glm::vec3 position() const;
  glm::quat rotation() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  void setLocalEuler(const glm::vec3& degrees) { local.rotation = quatFromEuler(degrees); }

  SceneObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
  // Moves the object under newParent (nullptr: a root of the scene), keeping its world
  // placement when keepWorld is set.
  void setParent(SceneObject* newParent, bool keepWorld = true);
  // Last among its siblings: drawn after, so over, them.
  void setAsLastSibling();

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = as<T>(c.get())) return t;
    return nullptr;
  }
  // The component as a T, or none. A final class has no subclasses, so the component's own
  // class alone answers: by its number, two integers compared, once it is on an object
  // (comparing type_infos may compare their names letter by letter).
  template <class T>
  static T* as(Component* c) {
    if constexpr (std::is_final_v<T>) {
      if (!c) return nullptr;
      const uint32_t own = c->classNumberOf();
      const bool same = own ? own == classNumber<std::remove_cv_t<T>>() : typeid(*c) == typeid(T);
      return same ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  // This object first, then its active children depth first.
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto& child : children_)
      if (child->active_)
        if (auto* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  T& addComponent() {
    auto c = std::make_shared<T>();
    T& ref = *c;
    attach(std::move(c), nullptr);
    return ref;
  }
  Component& attach(std::shared_ptr<Component> component, const TypeInfo* type);

 private:
  friend class Engine;
  void propagateActivation(bool nowActive);

  Engine* engine_;
  uint64_t id_;
  bool active_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  SceneObject* parent_ = nullptr;  // a parent owns its children, so it outlives them
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine
