#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "platform/MainThread.h"

namespace testsupport {

// A main thread of the test's own: work posted from any thread waits in a list until the
// test runs it.
class QueuedMainThread {
 public:
  platform::MainThread handle() {
    return {[this](std::function<void()> w) {
              std::lock_guard lock(mutex_);
              work_.push_back(std::move(w));
            },
            {}};
  }
  void run() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard lock(mutex_);
      now.swap(work_);
    }
    for (auto& w : now) w();
  }
  size_t waiting() {
    std::lock_guard lock(mutex_);
    return work_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> work_;
};

}  // namespace testsupport
