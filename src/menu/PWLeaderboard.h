#pragma once

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The menu's leaderboard button: the game service's board screen (not inside the editor).
class PWLeaderboard : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWLeaderboard>& t);
  void start() override;

  void LeaderboardPressed();
};

}  // namespace game
