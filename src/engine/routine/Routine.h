#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

// What a suspended routine waits for before the engine resumes it.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds, RealSeconds, Until, EndOfFrame };
  Kind kind = Kind::NextFrame;
  float seconds = 0.f;
  std::function<bool()> condition;
};

// A routine that runs across frames: a C++20 coroutine started with Component::startRoutine.
// A routine written as a member function of a component (or as a free function whose first
// parameter is a component) belongs to that component: it runs on it and ends with it, whoever
// starts it, so it never resumes into a component that is gone. Any other routine belongs to
// the component that starts it. Write routines as member or free functions whose parameters are
// taken by value; a lambda's captures do not live in the coroutine frame.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    // The component whose coroutine this is; null for one that belongs to no component.
    Component* owner = nullptr;

    promise_type() = default;
    // A coroutine's promise is built from its parameters, a member function's object first.
    // (Some compilers deduce Self as a reference to the object's class.)
    template <class Self, class... Args>
      requires std::is_base_of_v<Component, std::remove_cvref_t<Self>>
    explicit promise_type(Self& self, const Args&...)
        // The scheduler only watches the owner's lifetime and names it in error reports.
        : owner(const_cast<std::remove_cvref_t<Self>*>(&self)) {}

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  // The component it belongs to, if it names one itself.
  Component* owner() const { return handle_ ? handle_.promise().owner : nullptr; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct RoutineAwait {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

// Waits in scaled game time: a pause (time scale 0) holds the wait.
inline RoutineAwait wait(float seconds) { return {{RoutineWait::Kind::Seconds, seconds, {}}}; }
// Waits in real time, through a pause.
inline RoutineAwait waitRealtime(float seconds) { return {{RoutineWait::Kind::RealSeconds, seconds, {}}}; }
inline RoutineAwait nextFrame() { return {{RoutineWait::Kind::NextFrame, 0.f, {}}}; }
inline RoutineAwait endOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0.f, {}}}; }
// Tested once per frame; resumes in the first frame in which it holds.
inline RoutineAwait until(std::function<bool()> condition) {
  return {{RoutineWait::Kind::Until, 0.f, std::move(condition)}};
}

}  // namespace engine
