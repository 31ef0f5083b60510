#pragma once
#include <cmath>

namespace solver {

// Frame k of a round is the k-th frame after its first one; a tap at time t takes effect on
// the first frame whose start time is at or after t, so all of ((k-1)/fps, k/fps] is frame k.
struct FrameGrid {
  float fps = 60.f;

  // Mid-frame, as far as can be from either neighbour.
  double tapTime(int frame) const { return (frame - 0.5) / fps; }
  int frameOf(double time) const { return static_cast<int>(std::ceil(time * fps - 1e-6)); }
  int framesAtLeast(double seconds) const { return static_cast<int>(std::ceil(seconds * fps - 1e-6)); }
  // The first and last times, on a 5 ms grid, that still fall on the given frame. The small
  // allowance keeps clear of the clock's rounding at frame boundaries.
  double earliestTime(int frame) const { return std::ceil(((frame - 1) / double(fps) + 1e-4) * 200.0) / 200.0; }
  double latestTime(int frame) const { return std::floor((frame / double(fps) - 1e-4) * 200.0) / 200.0; }
};

}  // namespace solver
