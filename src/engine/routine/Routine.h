#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for before the engine resumes it.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds, RealSeconds, Until, EndOfFrame };
  Kind kind = Kind::NextFrame;
  float seconds = 0.f;
  std::function<bool()> condition;
};

// A routine that runs across frames: a C++20 coroutine started on a component with
// Component::startRoutine. Write routines as member or free functions whose parameters are
// taken by value; a lambda's captures do not live in the coroutine frame.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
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
