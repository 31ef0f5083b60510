#pragma once
#include <vector>

#include "engine/Engine.h"
#include "autoplay/Solutions.h"
#include "round/RoundView.h"
#include "round/TapScript.h"

namespace autoplay {

// Plays whatever level the current round is, tapping (pressing the space key) at the
// solution's times after the round's first frame; a level without a solution gets taps a
// second apart. Each scene load brings a new round, which starts a new schedule.
class AutoPlayer {
 public:
  explicit AutoPlayer(Solutions solutions);
  // Call before each frame.
  void beforeFrame(engine::Engine& engine);
  const std::vector<double>& tapsThisRound() const { return script_.times(); }

 private:
  void beginRound(engine::Engine& engine, const game::RoundView& round);

  Solutions solutions_;
  game::RoundView round_;
  game::TapScript script_;
};

}  // namespace autoplay
