#pragma once
#include <array>
#include <optional>
#include <vector>

#include "solver/RoundPlayer.h"
#include "autoplay/Solutions.h"

namespace solver {

using autoplay::LevelSolution;
using autoplay::Solutions;

struct SolverOptions {
  double firstTap = 0.3;  // seconds: no tap before this
  double minGap = 0.12;   // seconds between consecutive taps, at least
  double horizon = 8.0;   // seconds after the previous tap within which the next is looked for
  // Frames a tap is kept after the earliest passing moment of its run; each value gives one
  // candidate schedule (a steadier or a more relaxed rhythm) and the most tolerant one wins.
  std::vector<int> leads = {3, 5, 8, 12, 18};
  int centringSweeps = 8;
  int windowLimitFrames = 60;  // a window is searched at most this far each side of its tap
  int candidatesPerTap = 3;    // runs tried at one tap before giving up on the tap before
  long simulationBudget = 60000;  // rounds played per schedule search
};

// Finds tap schedules that pass a level by playing rounds through the game. Tap times live
// on the frame grid: a tap takes effect on the first frame at or after its time, so every
// time within one frame plays the same round, and each tap is placed mid-frame.
class Solver {
 public:
  explicit Solver(const RoundPlayer& player, SolverOptions options = {});

  // Nothing when no schedule within the options passes.
  std::optional<LevelSolution> solve(int level) const;
  // Each tap's passing window (earliest, latest), the other taps held, searched outward
  // from the tap on the frame grid and given to 5 ms.
  std::vector<std::array<double, 2>> windows(int level, const std::vector<double>& taps) const;
  long simulations() const { return simulations_; }

 private:
  const RoundPlayer& player_;
  SolverOptions options_;
  mutable long simulations_ = 0;
};

}  // namespace solver
