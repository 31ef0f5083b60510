/*
 * Owns the coroutine frames of running routines and resumes each when its wait is over. A routine
 * runs to its first wait inside start(), and is stored only if it suspended there. Later passes
 * pick the ones that are due, and step() resumes them and records their next wait. A frame is
 * destroyed when its routine finishes, throws or loses its owner, or with the scheduler.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/Time.h"
#include "engine/scene/Component.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  for (auto& r : running_)
    if (r.handle) r.handle.destroy();
}

void RoutineScheduler::start(Component& owner, Routine routine, const Time& time) {
  Running r{owner.weak_from_this(), routine.release(), 0.0, time.frameCount};
  if (!r.handle) return;
  // A routine runs at once up to its first wait, as a call would.
  if (step(r, time))
    running_.push_back(std::move(r));
  else
    r.handle.destroy();
}

bool RoutineScheduler::step(Running& r, const Time& time) {
  // The lock keeps the component alive for the whole step, even if the routine drops the last
  // other reference to it.
  auto owner = r.owner.lock();
  if (!owner) return false;
  r.handle.resume();
  auto& promise = r.handle.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(std::exchange(promise.error, nullptr));
    } catch (const std::exception& e) {
      onError_(*owner, e.what());
    } catch (...) {
      onError_(*owner, "unknown error");
    }
    return false;
  }
  // The final suspend keeps a finished frame in existence, so it can be queried here and must be
  // destroyed by the caller.
  if (r.handle.done()) return false;
  r.steppedInFrame = time.frameCount;
  schedule(r, time);
  return true;
}

void RoutineScheduler::schedule(Running& r, const Time& time) {
  const auto& wait = r.handle.promise().wait;
  if (wait.kind == RoutineWait::Kind::Seconds) r.deadline = time.time + wait.seconds;
  if (wait.kind == RoutineWait::Kind::RealSeconds) r.deadline = time.unscaledTime + wait.seconds;
}

static bool due(const RoutineWait& wait, double deadline, const Time& time) {
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame: return true;
    // The small tolerance absorbs rounding: 0.1 stored as a float is about 1.5e-9 too large, which
    // could otherwise cost an extra frame.
    case RoutineWait::Kind::Seconds: return time.time >= deadline - 1e-7;
    case RoutineWait::Kind::RealSeconds: return time.unscaledTime >= deadline - 1e-7;
    case RoutineWait::Kind::Until: return !wait.condition || wait.condition();
    case RoutineWait::Kind::EndOfFrame: return false;
  }
  return false;
}

void RoutineScheduler::resumeWhere(const Time& time, bool endOfFrame) {
  // Routines started while resuming are appended and wait for the next pass.
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    Running& r = running_[i];
    if (!r.handle) continue;
    if (r.owner.expired()) {
      r.handle.destroy();
      r.handle = {};
      continue;
    }
    // End-of-frame waits skip the frame check, so a routine can reach one and resume within the
    // same frame.
    const auto& wait = r.handle.promise().wait;
    // One started or resumed earlier in this frame (in a start, an update) waits for the next one.
    const bool ready = endOfFrame ? wait.kind == RoutineWait::Kind::EndOfFrame
                                  : r.steppedInFrame != time.frameCount && due(wait, r.deadline, time);
    if (!ready) continue;
    // Stepping may start other routines and reallocate running_, which would leave r dangling. The
    // step works on a copy, written back by index.
    Running current = running_[i];
    if (!step(current, time)) {
      current.handle.destroy();
      // The slot is only emptied, so the indices hold until the sweep after the loop.
      running_[i].handle = {};
    } else {
      running_[i] = current;
    }
  }
  std::erase_if(running_, [](const Running& r) { return !r.handle; });
}

void RoutineScheduler::resumeFrameWaits(const Time& time) { resumeWhere(time, false); }
void RoutineScheduler::resumeEndOfFrame(const Time& time) { resumeWhere(time, true); }

}  // namespace engine
