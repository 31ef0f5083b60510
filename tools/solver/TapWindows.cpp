/*
 * Measures how far each tap of a passing schedule can move while the others stay put, and uses
 * that to centre the taps. Frames must be in ascending order. Only moved schedules are tested, so
 * the starting one is taken to pass.
 */
#include "solver/TapWindows.h"

#include <algorithm>

namespace solver {

namespace {

// Steps from the tap towards `bound` while the moved schedule still passes.
int reach(LevelProbe& probe, std::vector<int> frames, size_t tap, int step, int bound, int limit) {
  // frames is a private copy, so moving the tap leaves the caller's schedule alone. From frame 30,
  // if 31 to 35 pass and 36 does not, the result is 5.
  const int home = frames[tap];
  int reached = 0;
  for (int d = 1; d <= limit; ++d) {
    const int f = home + step * d;
    if (step < 0 ? f < bound : f > bound) break;
    frames[tap] = f;
    if (!probe.passes(frames)) break;
    reached = d;
  }
  return reached;
}

}  // namespace

FrameWindow measureWindow(LevelProbe& probe, const std::vector<int>& frames, size_t tap, int limit) {
  // A tap stays strictly between its neighbours: with taps at 10 and 30, the first may go from 1
  // to 29. The last tap has only the limit above it.
  const int lowest = tap == 0 ? 1 : frames[tap - 1] + 1;
  const int highest = tap + 1 < frames.size() ? frames[tap + 1] - 1 : frames[tap] + limit;
  return {reach(probe, frames, tap, -1, lowest, limit), reach(probe, frames, tap, +1, highest, limit)};
}

std::vector<FrameWindow> measureWindows(LevelProbe& probe, const std::vector<int>& frames, int limit) {
  std::vector<FrameWindow> result;
  for (size_t k = 0; k < frames.size(); ++k) result.push_back(measureWindow(probe, frames, k, limit));
  return result;
}

void centreTaps(LevelProbe& probe, std::vector<int>& frames, int minGap, int sweeps, int limit) {
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    bool moved = false;
    for (size_t k = 0; k < frames.size(); ++k) {
      const FrameWindow w = measureWindow(probe, frames, k, limit);
      // With 2 frames before and 8 after, the tap moves 3 later, leaving 5 on each side. Division
      // truncates towards zero, so a difference of one frame moves nothing and the sweeps can come
      // to rest.
      int target = frames[k] + (w.after - w.before) / 2;
      // When the taps already lie minGap apart, these clamps only pull the target back towards the
      // tap, so it stays inside the measured window.
      if (k > 0) target = std::max(target, frames[k - 1] + minGap);
      if (k + 1 < frames.size()) target = std::min(target, frames[k + 1] - minGap);
      if (target == frames[k]) continue;
      // The middle of a window always passes: the window is one unbroken run of frames.
      frames[k] = target;
      moved = true;
    }
    // A sweep without a move would repeat itself exactly, so the remaining ones are skipped.
    if (!moved) return;
  }
}

}  // namespace solver
