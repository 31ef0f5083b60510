#include "desktop/WorkCrew.h"

#include <emmintrin.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

namespace desktop {

namespace {

// Past this, a frame's shapes and pieces are too few to share out, and what is left on the
// drawing thread alone takes most of the frame.
constexpr int kMostHelpers = 5;

// Long enough to span the gaps between one frame's rounds, short enough that a crew between
// frames soon sleeps and leaves the cores alone.
constexpr auto kWatch = std::chrono::microseconds(300);

// Spins until `done` or the watch is over. Now and then it reads the clock and yields, so a
// thread that has work on a busy core gets it first.
template <class Done>
void watch(Done done) {
  const auto until = std::chrono::steady_clock::now() + kWatch;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (done()) return;
      _mm_pause();
    }
    if (std::chrono::steady_clock::now() >= until) return;
    std::this_thread::yield();
  }
}

// Takes the crew's lock. Where the threads watch, they see a round begin or end at the same
// moment and would queue on the lock, each put to sleep and woken in turn at a few
// microseconds apiece; held only for a few steps each, it is soon free to a thread that
// keeps trying. One that still finds it taken after a while waits for it asleep.
void takeLock(std::unique_lock<std::mutex>& lock, bool keepTrying) {
  constexpr int kTries = 4096;
  for (int i = 0; keepTrying && i < kTries; ++i) {
    if (lock.try_lock()) return;
    _mm_pause();
  }
  lock.lock();
}

// The cores this process may run on.
int coresToRunOn() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

int WorkCrew::helpersFor(unsigned cores) { return std::clamp(static_cast<int>(cores) - 2, 0, kMostHelpers); }

int WorkCrew::helpersForThisMachine() { return helpersFor(static_cast<unsigned>(coresToRunOn())); }

WorkCrew::WorkCrew(int helpers) {
  // Watching only pays while every thread of the crew has a core of its own.
  watches_ = helpers > 0 && helpers < coresToRunOn();
  try {
    for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this] { help(); });
  } catch (const std::system_error&) {
    // The system would not give another thread: the ones made so far, and the caller, do the work.
  }
}

WorkCrew::~WorkCrew() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void WorkCrew::run(int count, const std::function<void(int)>& job) {
  if (count <= 0) return;
  {
    std::lock_guard lock(mutex_);
    job_ = &job;
    count_ = count;
    next_ = 0;
    failure_ = nullptr;
    ++round_;
  }
  if (!helpers_.empty()) wake_.notify_all();
  work(job, count);
  if (watches_) watchForFinish();
  std::exception_ptr failure;
  {
    std::unique_lock lock(mutex_, std::defer_lock);
    takeLock(lock, watches_);
    // Every job is taken: a helper not up yet finds nothing, and is not waited for; only
    // those that took a job are.
    job_ = nullptr;
    finished_.wait(lock, [this] { return joined_ == 0; });
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

void WorkCrew::watchForRound(uint64_t seen) const {
  watch([&] { return stopping_.load(std::memory_order_relaxed) || round_.load(std::memory_order_relaxed) != seen; });
}

void WorkCrew::watchForFinish() const {
  watch([&] { return joined_.load(std::memory_order_relaxed) == 0; });
}

void WorkCrew::help() {
  uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Only a helper that has just worked watches: a crew made before its first round sleeps.
    if (watches_ && seen != 0 && !stopping_ && round_ == seen) {
      lock.unlock();
      watchForRound(seen);
      takeLock(lock, true);
    }
    wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
    if (stopping_) return;
    seen = round_;
    const std::function<void(int)>* job = job_;
    if (!job) continue;  // woken too late: the caller has seen to everything
    const int count = count_;
    ++joined_;
    lock.unlock();
    work(*job, count);
    takeLock(lock, watches_);
    if (--joined_ == 0) finished_.notify_one();
  }
}

void WorkCrew::work(const std::function<void(int)>& job, int count) {
  try {
    for (int i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) job(i);
  } catch (...) {
    next_ = count;  // the others start nothing more
    std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::current_exception();
  }
}

}  // namespace desktop
