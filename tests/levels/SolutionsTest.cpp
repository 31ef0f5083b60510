// The committed tap schedules still pass the committed levels, with room to spare.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "support/SourceTree.h"
#include "solver/RoundPlayer.h"
#include "autoplay/Solutions.h"

namespace {

constexpr double kDrift = 0.030;   // a tap this much early or late still passes
constexpr double kMinGap = 0.120;  // between consecutive taps

// What a worker thread found out about one level. The workers only fill it in; the test's own
// thread turns the problems into failures.
struct Verdict {
  int level = 0;
  std::vector<std::string> problems;
};

std::string timesText(const std::vector<double>& taps) {
  std::string text;
  for (double t : taps) text += (text.empty() ? "" : ",") + std::to_string(t);
  return text;
}

// Every probe of one level: the schedule itself and each tap moved either way.
Verdict check(const solver::RoundPlayer& player, const autoplay::LevelSolution& s) {
  Verdict v{s.level, {}};
  auto expectPass = [&](const std::vector<double>& taps, const std::string& what) {
    if (!player.play(s.level, taps).passed) v.problems.push_back(what + " fails: taps " + timesText(taps));
  };
  expectPass(s.taps, "the schedule");
  // A level with n taps costs 2n + 1 rounds: three taps make seven, the schedule itself and two
  // for each tap.
  for (size_t k = 0; k < s.taps.size(); ++k)
    for (double drift : {-kDrift, kDrift}) {
      // Starts again from the schedule each time, so one tap is off at a time and the drifts do
      // not add up.
      auto moved = s.taps;
      moved[k] += drift;
      expectPass(moved, "tap " + std::to_string(k + 1) + (drift < 0 ? " early" : " late"));
    }
  return v;
}

// Runs check for each level as its own task, with at most jobs of them open. When that number is
// reached it waits for the oldest before starting another, so the verdicts come out in the order
// of the solutions, whichever round ends first.
std::vector<Verdict> checkAll(const solver::RoundPlayer& player, const autoplay::Solutions& solutions) {
  std::vector<std::future<Verdict>> running;
  // hardware_concurrency may return 0 when the number is unknown; the floor of 2 covers that.
  const unsigned jobs = std::max(2u, std::thread::hardware_concurrency());
  std::vector<Verdict> verdicts;
  for (const auto& [level, s] : solutions) {
    // std::async copies its arguments unless they are wrapped, so cref makes all tasks share one
    // player and read the caller's solutions. Both must outlive the tasks, and play must bear
    // being called from several threads at once.
    running.push_back(std::async(std::launch::async, check, std::cref(player), std::cref(s)));
    if (running.size() >= jobs) {
      verdicts.push_back(running.front().get());
      running.erase(running.begin());
    }
  }
  for (auto& r : running) verdicts.push_back(r.get());
  return verdicts;
}

class Solutions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { solutions = autoplay::loadSolutions(support::kSourceTree / "tools/levels/solutions.json"); }
  static inline autoplay::Solutions solutions;
  solver::RoundPlayer player{WOBBLET_RESOURCES_BUILD};
};

TEST_F(Solutions, CoverEveryLevelWithATapPerBitAtLeastAGapApart) {
  ASSERT_EQ(solutions.size(), 50u);
  for (const auto& [level, s] : solutions) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(s.taps.size(), static_cast<size_t>(s.bits));
    EXPECT_EQ(s.windows.size(), s.taps.size());
    // The tiny allowance is for rounding: a gap meant as exactly 0.12 s can come out a hair
    // smaller after the subtraction.
    for (size_t k = 1; k < s.taps.size(); ++k) EXPECT_GE(s.taps[k] - s.taps[k - 1], kMinGap - 1e-9) << "tap " << k + 1;
    for (size_t k = 0; k < s.taps.size(); ++k) {
      // The recorded window must hold the whole drift: a tap at 1.0 s needs one from 0.97 or
      // earlier to 1.03 or later.
      EXPECT_LE(s.windows[k][0], s.taps[k] - kDrift) << "tap " << k + 1;
      EXPECT_GE(s.windows[k][1], s.taps[k] + kDrift) << "tap " << k + 1;
    }
  }
}

TEST_F(Solutions, PassEachLevelWithEveryTapThirtyMillisecondsEarlyOrLate) {
  // With no solutions loaded the loop below would have nothing to report and would pass.
  ASSERT_EQ(solutions.size(), 50u);
  for (const Verdict& v : checkAll(player, solutions))
    for (const std::string& problem : v.problems) ADD_FAILURE() << "level " << v.level << ": " << problem;
}

TEST_F(Solutions, SendEveryBitOfTheLevel) {
  for (const auto& [level, s] : solutions) {
    // No taps are given, as only the number of bits in the queue is read from the outcome.
    const auto outcome = player.play(level, {}, solver::StopRule{0, 0.0});
    EXPECT_EQ(outcome.queueBits, s.bits) << "level " << level;
  }
}

TEST_F(Solutions, LevelOnePassesWithTapsASecondApart) {
  const auto outcome = player.play(1, {0.5, 1.5, 2.5});
  EXPECT_TRUE(outcome.passed);
  EXPECT_EQ(outcome.queueBits, 3);
  EXPECT_EQ(outcome.arrivals, 3);
}

}  // namespace
