#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/routine/Routine.h"

namespace engine {

uint32_t classNumber(const std::type_info& type) {
  // A type_index compares the classes' names, not where their type_info lies.
  static std::mutex guard;
  static std::unordered_map<std::type_index, uint32_t> numbers;
  const std::lock_guard lock(guard);
  return numbers.try_emplace(std::type_index(type), static_cast<uint32_t>(numbers.size() + 1)).first->second;
}

Engine& Component::engine() const { return object_->engine(); }

const std::string& Component::className() const {
  if (type_) return type_->name;
  // Classes the data files never name (test components) still log under a readable name.
  thread_local std::string demangled;
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
  demangled = status == 0 && name ? name : typeid(*this).name();
  std::free(name);
  return demangled;
}

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (!awoken_ || !object_->activeInHierarchy()) return;
  if (on)
    engine().guarded(*this, [this] { onEnable(); });
  else
    engine().guarded(*this, [this] { onDisable(); });
}

bool Component::isActiveAndEnabled() const { return enabled_ && awoken_ && object_->activeInHierarchy(); }

Ref<SceneObject> Component::findWithTag(const std::string& tag) const { return engine().findWithTag(tag); }
Time& Component::time() const { return engine().time(); }
Store& Component::store() const { return engine().store(); }
Services& Component::services() const { return engine().services(); }
Log& Component::log() const { return engine().log(); }
void Component::logLine(const std::string& message) const { engine().log().write(className(), message); }

void Component::startRoutine(Routine routine) {
  // A component's own coroutine runs on it, not on whoever asked for it: it reads that
  // component's members and must stop when that component goes.
  Component& owner = routine.owner() ? *routine.owner() : *this;
  Engine& runner = owner.engine();
  runner.routines().start(owner, std::move(routine), runner.time());
}

static Routine delayedCall(float delay, std::function<void()> fn) {
  co_await wait(delay);
  fn();
}

void Component::invoke(float delay, std::function<void()> fn) { startRoutine(delayedCall(delay, std::move(fn))); }

}  // namespace engine
