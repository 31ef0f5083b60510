#pragma once
#include <memory>
#include <string>

#include "engine/Error.h"

namespace engine {

// A reference to a scene object or component that reads as none once its target has been
// destroyed. Using a none reference throws engine::Error, never undefined behaviour.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(const std::shared_ptr<T>& target) : target_(target) {}
  template <class U>
  Ref(const Ref<U>& other) : target_(other.weak()) {}

  explicit operator bool() const { return !target_.expired(); }
  bool none() const { return target_.expired(); }

  T* get() const {
    auto locked = target_.lock();
    if (!locked) throw Error("use of a reference to something that no longer exists");
    return locked.get();  // the scene owns it until the end of the frame at the earliest
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  // The target, or nullptr when none: for "if it exists" tests that then use it.
  T* lock() const { return target_.lock().get(); }

  const std::weak_ptr<T>& weak() const { return target_; }
  // Same target, without taking a lock: cheap enough for the round's per-frame list scans.
  template <class U>
  bool sameTarget(const Ref<U>& other) const {
    return !target_.owner_before(other.weak()) && !other.weak().owner_before(target_);
  }
  bool operator==(const Ref& other) const { return lock() == other.lock(); }

 private:
  std::weak_ptr<T> target_;
};

}  // namespace engine
