#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class Engine;
class SceneObject;
class Store;
class Services;
class Log;
class Routine;
struct Time;
struct TypeInfo;

// A small number for each component class, given out the first time the class is asked about
// and the same for it wherever it is asked: classes are told apart by their names, so one
// class compiled into several shared libraries still gets one number. Never 0.
uint32_t classNumber(const std::type_info& type);
template <class T>
uint32_t classNumber() {
  static const uint32_t number = classNumber(typeid(T));
  return number;
}

// What a contact handler learns: the other body's scene object.
struct Contact {
  Ref<SceneObject> other;
};

// A unit of behaviour on a scene object. The engine calls the hooks; a component reaches the
// running engine only through its object, so several engines can run in one process.
class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onContactBegin(const Contact&) {}
  virtual void onContactStay(const Contact&) {}
  virtual void onAppPause(bool) {}
  virtual void onAppFocus(bool) {}
  virtual void onAppQuit() {}
  virtual void onDestroy() {}

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, awake and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Its start has run (it runs before the component's first frame).
  bool hasStarted() const { return started_; }

  SceneObject& object() const { return *object_; }
  Engine& engine() const;
  const std::string& className() const;
  const TypeInfo* typeInfo() const { return type_; }
  // Its own class's classNumber once it is on an object; 0 before.
  uint32_t classNumberOf() const { return class_; }

  template <class T>
  Ref<T> find() const;
  template <class T>
  std::vector<T*> findAll() const;
  Ref<SceneObject> findWithTag(const std::string& tag) const;
  Time& time() const;
  Store& store() const;
  Services& services() const;
  Log& log() const;
  // "<Class> - <message>" through the engine's log.
  void logLine(const std::string& message) const;

  // Runs the routine until it finishes or the component it belongs to is destroyed: this one,
  // unless the routine is another component's own coroutine (see Routine).
  void startRoutine(Routine routine);
  // Calls fn after delay seconds of scaled game time, unless this component is gone by then.
  void invoke(float delay, std::function<void()> fn);

  template <class T>
  Ref<T> ref() {
    return Ref<T>(std::static_pointer_cast<T>(shared_from_this()));
  }

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* object_ = nullptr;  // the object owns its components, so it outlives them
  const TypeInfo* type_ = nullptr;
  uint32_t class_ = 0;  // asked for on every type check, so worked out once
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  // Its places in the engine's lists, so leaving them costs the same however long they are.
  size_t typeSlot_ = 0;
  size_t updateSlot_ = kNoSlot;
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);
};

}  // namespace engine
