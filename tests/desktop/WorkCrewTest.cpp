// The crew runs every job once on however many threads, and a job that throws, on the caller's
// thread or a helper's, comes back to the caller only after every job under way has finished.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/WorkCrew.h"

namespace {

using namespace std::chrono_literals;

TEST(WorkCrew, RunsEveryJobExactlyOnceRoundAfterRound) {
  for (int helpers : {-1, 0, 1, 3, 8}) {
    desktop::WorkCrew crew(helpers);
    EXPECT_EQ(crew.helpers(), std::max(0, helpers));
    for (int count : {0, 1, 5, 257}) {
      SCOPED_TRACE(std::to_string(helpers) + " helpers, " + std::to_string(count) + " jobs");
      std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
      crew.run(count, [&](int i) { runs[static_cast<size_t>(i)].fetch_add(1); });
      int wrong = 0;
      for (const auto& r : runs) wrong += r.load() != 1;
      EXPECT_EQ(wrong, 0);
    }
  }
}

// Rounds so short that the caller has done every job before a helper is up: nothing is run
// twice or left out, and no helper reaches a job once its round has come back.
TEST(WorkCrew, RoundsOverBeforeTheHelpersWakeLeaveNothingBehind) {
  desktop::WorkCrew crew(3);
  int wrong = 0;
  for (int round = 0; round < 20000; ++round) {
    std::vector<std::atomic<int>> runs(static_cast<size_t>(1 + round % 3));
    const std::function<void(int)> job = [&](int i) { runs[static_cast<size_t>(i)].fetch_add(1); };
    crew.run(static_cast<int>(runs.size()), job);
    for (const auto& r : runs) wrong += r.load() != 1;
  }
  EXPECT_EQ(wrong, 0);
}

// Two jobs that can only finish together: each round needs the helper, whether it was still
// watching for the round (they come back to back) or had gone to sleep (they come far apart).
TEST(WorkCrew, AHelperComesForEveryRoundWatchingOrAsleep) {
  for (const auto gap : {0us, 2000us}) {
    SCOPED_TRACE(std::to_string(gap.count()) + " us between rounds");
    desktop::WorkCrew crew(1);
    int alone = 0;
    for (int round = 0; round < 40 && alone == 0; ++round) {
      std::this_thread::sleep_for(gap);
      std::atomic<int> arrived{0};
      std::atomic<bool> met{false};
      crew.run(2, [&](int) {
        if (++arrived > 1) return;
        // The first to arrive waits for the other while it is still under way.
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (arrived.load() < 2 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        met = arrived.load() == 2;
      });
      alone += !met.load();
    }
    EXPECT_EQ(alone, 0) << "a round ran on the caller alone: the helper missed its wake-up";
  }
}

TEST(WorkCrew, HelpersForAMachineLeaveACoreAndStopAtFive) {
  const std::vector<std::pair<unsigned, int>> cases = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {7, 5}, {8, 5}, {64, 5}};
  for (const auto& [cores, helpers] : cases) EXPECT_EQ(desktop::WorkCrew::helpersFor(cores), helpers) << cores << " cores";
}

enum class Thrower { Caller, Helper, Both };

struct ThrowCase {
  std::string name;
  int helpers;
  Thrower thrower;
};

TEST(WorkCrew, AThrowingJobIsThrownAgainOnTheCallerOnceEveryJobUnderWayHasFinished) {
  const std::vector<ThrowCase> cases = {
      {"the caller's job, no helpers", 0, Thrower::Caller},
      {"the caller's job, three helpers busy", 3, Thrower::Caller},
      {"a helper's job", 1, Thrower::Helper},
      {"a helper's job among three", 3, Thrower::Helper},
      {"several at once", 3, Thrower::Both},
  };
  for (const ThrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    desktop::WorkCrew crew(c.helpers);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> underWay{0}, startedLate{0};
    std::atomic<bool> helperStarted{false}, returned{false};
    auto job = [&](int) {
      ++underWay;
      if (returned) ++startedLate;
      const bool onCaller = std::this_thread::get_id() == caller;
      if (!onCaller) helperStarted = true;
      // The caller's first job waits until a helper has one, so both kinds really are running.
      if (onCaller && c.helpers > 0)
        for (int spin = 0; spin < 2000 && !helperStarted; ++spin) std::this_thread::sleep_for(1ms);
      const bool throws = c.thrower == Thrower::Both || (c.thrower == Thrower::Caller) == onCaller;
      if (throws) {
        --underWay;
        throw std::runtime_error(onCaller ? "caller" : "helper");
      }
      std::this_thread::sleep_for(3ms);  // still busy when the throw comes
      --underWay;
    };
    std::string caught;
    try {
      crew.run(200, job);
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    returned = true;
    EXPECT_EQ(underWay.load(), 0) << "run came back while a job was still running";
    if (c.thrower == Thrower::Both) EXPECT_FALSE(caught.empty());
    else EXPECT_EQ(caught, c.thrower == Thrower::Caller ? "caller" : "helper");
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(startedLate.load(), 0) << "a job started after run came back";

    // The crew is whole afterwards.
    std::atomic<int> done{0};
    crew.run(50, [&](int) { ++done; });
    EXPECT_EQ(done.load(), 50);
  }
}

}  // namespace
