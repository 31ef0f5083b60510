#pragma once
#include <filesystem>
#include <vector>

namespace solver {

// What one played round came to. A round cut short at its stopping point has neither
// passed nor failed.
struct RoundOutcome {
  bool passed = false;
  bool failed = false;
  int queueBits = 0;     // bits waiting when the round started
  int arrivals = 0;      // bits from the queue that reached the ring
  double endTime = 0.0;  // seconds after the round's first frame when play stopped
};

// Where a played round may stop before its outcome: once `arrivals` bits from the queue
// have reached the ring and `settle` seconds have gone by without a touch, no later touch
// can come from the taps given so far.
struct StopRule {
  int arrivals = -1;  // -1: play to the outcome
  double settle = 0.06;
  double idleLimit = 3.0;  // seconds after the last tap without an outcome: not passed
};

// Plays rounds of one resources folder through the game itself, headless and at a fixed
// frame rate, tapping (pressing the space key) at given seconds after the round's first
// frame, as the headless front end does.
class RoundPlayer {
 public:
  explicit RoundPlayer(std::filesystem::path resources, float fps = 60.f);
  RoundOutcome play(int level, const std::vector<double>& taps, const StopRule& stop = {}) const;
  float fps() const { return fps_; }
  const std::filesystem::path& resources() const { return resources_; }

 private:
  std::filesystem::path resources_;
  float fps_;
};

}  // namespace solver
