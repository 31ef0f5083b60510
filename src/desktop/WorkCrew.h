#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace desktop {

// A few threads that share out numbered jobs; the calling thread takes jobs as well, so with
// no helpers everything simply runs in turn.
class WorkCrew {
 public:
  explicit WorkCrew(int helpers);
  ~WorkCrew();
  WorkCrew(const WorkCrew&) = delete;
  WorkCrew& operator=(const WorkCrew&) = delete;

  // Runs job(i) for every i in [0, count) and returns once all have finished.
  void run(int count, const std::function<void(int)>& job);
  // Helpers for a machine with this many cores, keeping one core for everything else.
  static int helpersFor(unsigned cores);

 private:
  void help();
  void work(const std::function<void(int)>& job, int count);

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  int working_ = 0;
  uint64_t round_ = 0;
  bool stopping_ = false;
  std::atomic<int> next_{0};
};

}  // namespace desktop
