#pragma once
#include <vector>

#include "solver/LevelProbe.h"

namespace solver {

// How many frames one tap may move earlier and later, the other taps held, and still pass.
struct FrameWindow {
  int before = 0;
  int after = 0;
  int tolerance() const { return before < after ? before : after; }
  int width() const { return before + after + 1; }
};

// A tap never moves past its neighbours and is searched at most `limit` frames each way.
FrameWindow measureWindow(LevelProbe& probe, const std::vector<int>& frames, size_t tap, int limit);
std::vector<FrameWindow> measureWindows(LevelProbe& probe, const std::vector<int>& frames, int limit);

// Moves each tap towards the middle of its window, sweep after sweep, keeping consecutive
// taps at least `minGap` frames apart, so that every tap gets room on both sides.
void centreTaps(LevelProbe& probe, std::vector<int>& frames, int minGap, int sweeps, int limit);

}  // namespace solver
