#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace desktop {

// A few threads that share out numbered jobs; the calling thread takes jobs as well, so with
// no helpers everything simply runs in turn. One caller at a time. A frame hands out several
// rounds of jobs a fraction of a millisecond apart, and waking a sleeping thread costs tens of
// microseconds: a helper done with a round watches for the next one for a short while before
// it sleeps, and so does the caller waiting for the last helper, where the cores allow it.
class WorkCrew {
 public:
  // A count below zero means none.
  explicit WorkCrew(int helpers);
  ~WorkCrew();
  WorkCrew(const WorkCrew&) = delete;
  WorkCrew& operator=(const WorkCrew&) = delete;

  // Runs job(i) for every i in [0, count) and returns once all have finished. When a job throws,
  // on whichever thread, no further job starts, every job under way is waited for, and the
  // first exception is thrown again here: nothing touches the job once this returns.
  void run(int count, const std::function<void(int)>& job);
  int helpers() const { return static_cast<int>(helpers_.size()); }

  // Helpers for a machine with this many cores, keeping one core for everything else.
  static int helpersFor(unsigned cores);
  // The same for the cores the game may run on (fewer than the machine's when it is pinned).
  static int helpersForThisMachine();

 private:
  void help();
  // Watches, for a little while, for the round after `seen` (or the crew stopping). The
  // caller checks again under the lock either way.
  void watchForRound(uint64_t seen) const;
  // Watches, for a little while, for the helpers that took jobs to finish them.
  void watchForFinish() const;
  // Takes jobs until none are left; keeps the first failure instead of letting it escape.
  void work(const std::function<void(int)>& job, int count);

  std::vector<std::thread> helpers_;
  bool watches_ = false;  // whether waiting threads spin a while before they sleep
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  std::atomic<int> joined_{0};  // helpers with this round's job in hand
  std::atomic<uint64_t> round_{0};
  std::atomic<bool> stopping_{false};
  std::exception_ptr failure_;
  std::atomic<int> next_{0};
};

}  // namespace desktop
