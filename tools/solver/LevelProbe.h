#pragma once
#include <map>
#include <vector>

#include "solver/FrameGrid.h"
#include "solver/RoundPlayer.h"

namespace solver {

// Asks the game whether tap schedules (in frames) hold up on one level, remembering each
// answer so that no schedule is played twice.
class LevelProbe {
 public:
  LevelProbe(const RoundPlayer& player, int level);

  int queueBits() const { return queueBits_; }
  const FrameGrid& grid() const { return grid_; }
  // The whole schedule passes the level.
  bool passes(const std::vector<int>& frames);
  // The first taps of a longer schedule send their bits to the ring without a touch; the
  // round is cut short once they have settled there. A full schedule must pass.
  bool holds(const std::vector<int>& frames);
  long simulations() const { return simulations_; }

 private:
  bool ask(const std::vector<int>& frames, bool toOutcome);
  std::vector<double> times(const std::vector<int>& frames) const;

  const RoundPlayer& player_;
  int level_;
  FrameGrid grid_;
  int queueBits_ = 0;
  long simulations_ = 0;
  std::map<std::vector<int>, bool> passes_;
  std::map<std::vector<int>, bool> holds_;
};

}  // namespace solver
