#pragma once
#include <filesystem>
#include <vector>

#include "engine/Engine.h"
#include "autoplay/Solutions.h"

namespace game {
class BitHelper;
class PWGameManager;
}  // namespace game

namespace autoplay {

// Plays whatever level the current round is, tapping (pressing the space key) at the
// solution's times after the round's first frame; a level without a solution gets taps a
// second apart. Each scene load brings a new round controller, which starts a new schedule.
class AutoPlayer {
 public:
  explicit AutoPlayer(Solutions solutions);
  // Call before each frame.
  void beforeFrame(engine::Engine& engine);
  std::vector<float> tapsThisRound() const { return taps_; }

 private:
  void beginRound(engine::Engine& engine, game::BitHelper& round);

  Solutions solutions_;
  engine::Ref<game::BitHelper> round_;
  engine::Ref<game::PWGameManager> gameManager_;
  std::vector<float> taps_;
  size_t nextTap_ = 0;
  double roundStart_ = 0.0;
};

}  // namespace autoplay
