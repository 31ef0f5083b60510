#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;
struct Time;

// Holds the suspended routines of every component and resumes them when their wait is over.
class RoutineScheduler {
 public:
  using ErrorFn = std::function<void(Component&, const std::string&)>;
  explicit RoutineScheduler(ErrorFn onError) : onError_(std::move(onError)) {}
  ~RoutineScheduler();

  void start(Component& owner, Routine routine, const Time& time);
  // Resumes routines waiting for a frame, a time or a condition.
  void resumeFrameWaits(const Time& time);
  void resumeEndOfFrame(const Time& time);
  size_t size() const { return running_.size(); }

 private:
  struct Running {
    std::weak_ptr<Component> owner;
    Routine::Handle handle;
    double deadline = 0.0;
    uint64_t steppedInFrame = 0;  // a routine waits at least until the frame after the one it last ran in
  };
  // Runs one step of the routine; false when it has finished.
  bool step(Running& r, const Time& time);
  void schedule(Running& r, const Time& time);
  void resumeWhere(const Time& time, bool endOfFrame);

  std::vector<Running> running_;
  ErrorFn onError_;
};

}  // namespace engine
