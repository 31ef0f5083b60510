#pragma once

#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The menu's leaderboard button: the game service's board screen (not inside the editor).
class PWLeaderboard : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWLeaderboard>& t);
  void start() override;

  void LeaderboardPressed();

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
};

}  // namespace game
