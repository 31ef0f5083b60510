#pragma once
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "autoplay/Solutions.h"
#include "round/RoundView.h"
#include "round/TapScript.h"

namespace soak {

// Plays whatever round is on, as a restless player would: most rounds with one tap per queued
// bit at random gaps, which mostly fail; some with the solver's schedule, which pass and move
// the stored level on. Seeded, so a run can be played again tap for tap.
class RandomPlayer {
 public:
  RandomPlayer(autoplay::Solutions solutions, unsigned seed, double solvedShare);
  // Call before each frame.
  void beforeFrame(engine::Engine& engine);

 private:
  std::vector<double> randomTaps(int bits);
  autoplay::Solutions solutions_;
  std::mt19937 random_;
  double solvedShare_;
  game::RoundView round_;
  game::TapScript script_;
};

}  // namespace soak
