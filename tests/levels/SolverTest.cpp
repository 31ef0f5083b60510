// The solver and the round player on levels made for the test.
#include <gtest/gtest.h>

#include "levels/LevelTemplate.h"
#include "solver/Solver.h"
#include "support/TempResources.h"

namespace {

// Outside the 50 levels of the game's table, so the template written for it takes the place of
// none of them.
constexpr int kLevel = 900;

// Direction and speed change are not set here and keep the defaults of LevelRow.
leveldesign::LevelRow row(int bits, double speed, std::vector<double> ringBits, bool flip = false) {
  leveldesign::LevelRow r;
  r.level = kLevel;
  r.bits = bits;
  r.radius = 1.2;
  r.speed = speed;
  r.dirChange = flip;
  r.ringBits = std::move(ringBits);
  return r;
}

// Plays levels that a test makes up: useLevel writes the template into the test's own resources
// and the player reads from that root. Call useLevel before playing, and keep resources declared
// above player, which is built from its root.
class SolverTest : public ::testing::Test {
 protected:
  void useLevel(const leveldesign::LevelRow& r) {
    resources.write("PW/PWPrefabs/Levels/" + leveldesign::templateFileName(kLevel), leveldesign::templateText(r));
  }
  testsupport::TempResources resources;
  solver::RoundPlayer player{resources.root()};
};

TEST_F(SolverTest, TheRoundPlayerTellsAPassFromAFailAndStopsAtTheOutcome) {
  useLevel(row(2, 60, {}));
  const auto pass = player.play(kLevel, {0.5, 1.0});
  EXPECT_TRUE(pass.passed);
  EXPECT_FALSE(pass.failed);
  EXPECT_EQ(pass.arrivals, 2);
  EXPECT_LT(pass.endTime, 1.5);  // the pass, 0.15 s after the last arrival, ends play
  // The second bit follows 0.02 s after the first, too soon for the first to have moved out of its
  // way.
  const auto touch = player.play(kLevel, {0.5, 0.52});
  EXPECT_TRUE(touch.failed);
  EXPECT_FALSE(touch.passed);
  const auto short_ = player.play(kLevel, {0.5});
  EXPECT_FALSE(short_.passed || short_.failed);  // a bit left waiting: no outcome
}

TEST_F(SolverTest, ALevelWithABitParkedOnTheEntryIsNotPassable) {
  // At speed 0 the ring bit at 0 degrees stays on the entry, so waiting longer does not help any
  // tap.
  useLevel(row(2, 0, {0}));
  solver::SolverOptions options;
  options.horizon = 1.5;
  options.leads = {5};
  solver::Solver solver(player, options);
  EXPECT_FALSE(solver.solve(kLevel).has_value());
  // An empty answer could also come from a search that gave up at once; the count of simulated
  // rounds rules that out.
  EXPECT_GT(solver.simulations(), 80);  // it did look
}

TEST_F(SolverTest, SolvesALevelWithASpareWindowAroundEveryTap) {
  useLevel(row(3, 120, {180}));
  solver::SolverOptions options;
  options.leads = {8};
  options.centringSweeps = 2;
  options.windowLimitFrames = 30;
  solver::Solver solver(player, options);
  const auto solution = solver.solve(kLevel);
  ASSERT_TRUE(solution.has_value());
  ASSERT_EQ(solution->taps.size(), 3u);
  EXPECT_TRUE(player.play(kLevel, solution->taps).passed);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE("tap " + std::to_string(k + 1));
    const auto [earliest, latest] = solution->windows[k];
    EXPECT_LT(earliest, solution->taps[k]);
    EXPECT_GT(latest, solution->taps[k]);
    // Moves tap k alone to the time t and plays the round again with the others where they were.
    auto passesWith = [&](double t) {
      auto moved = solution->taps;
      moved[k] = t;
      return player.play(kLevel, moved).passed;
    };
    // The edges belong to the window: a tap exactly on either one still passes.
    EXPECT_TRUE(passesWith(earliest));
    EXPECT_TRUE(passesWith(latest));
    // Beyond an edge that neither a neighbouring tap nor the search limit set, a touch.
    const double limit = 0.45;  // below the 30-frame search limit
    // A step of 0.02 s is a little more than one frame of 1/60 s, so the probe leaves the window
    // by at least a frame. An edge 0.48 s from its tap is skipped, because the search limit of 30
    // frames, or 0.5 s, may have set it.
    if (k > 0 && earliest - 0.02 > solution->taps[k - 1] && earliest > solution->taps[k] - limit) {
      EXPECT_FALSE(passesWith(earliest - 0.02));
    }
    if (k + 1 < 3 && latest + 0.02 < solution->taps[k + 1] && latest < solution->taps[k] + limit) {
      EXPECT_FALSE(passesWith(latest + 0.02));
    }
    if (k > 0) {
      EXPECT_GE(solution->taps[k] - solution->taps[k - 1], 0.12);
    }
  }
  // Working the windows out again from the final taps must give the stored ones, so they cannot be
  // left over from an earlier stage of the search.
  EXPECT_EQ(solver.windows(kLevel, solution->taps), solution->windows);
}

TEST(SolutionsFile, ReadsBackWhatItWrites) {
  autoplay::Solutions s;
  s[3] = {3, 2, {0.492, 1.008}, {{0.3, 0.7}, {0.9, 1.2}}, 0.0, 0.0};
  // Fills in the two zeros: the windows are 0.4 and 0.3 s wide, so the narrowest is 0.3, and 1.008
  // - 0.492 gives the gap of 0.516.
  autoplay::summarise(s[3]);
  EXPECT_DOUBLE_EQ(s[3].narrowestWindow, 0.3);
  EXPECT_DOUBLE_EQ(s[3].closestGap, 0.516);
  const auto back = autoplay::parseSolutions(autoplay::solutionsText(s));
  ASSERT_EQ(back.count(3), 1u);
  EXPECT_EQ(back.at(3).taps, s[3].taps);
  EXPECT_EQ(back.at(3).windows, s[3].windows);
  EXPECT_EQ(autoplay::solutionsText(back), autoplay::solutionsText(s));
}

}  // namespace
