#pragma once
#include <optional>
#include <vector>

#include "solver/LevelProbe.h"

namespace solver {

struct SearchLimits {
  int firstFrame = 18;
  int minGap = 8;     // frames between consecutive taps
  int horizon = 480;  // frames after the previous tap within which a tap is looked for
  int lead = 8;       // frames kept after the start of a long enough run of passing frames
  int candidatesPerTap = 3;
  long simulationBudget = 60000;  // a level that needs more rounds than this counts as unsolved
};

// Places taps one by one: each tap is tried at the frames after the previous one, and goes
// `lead` frames into the first run of passing frames long enough to leave as much room
// after it, or else to the middle of the longest run; when a later tap finds no passing
// frame, the tap before tries its next run.
std::optional<std::vector<int>> searchSchedule(LevelProbe& probe, const SearchLimits& limits);

}  // namespace solver
