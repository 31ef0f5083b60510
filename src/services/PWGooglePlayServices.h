#pragma once
#include <cstdint>
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The two leaderboards: the level reached (board 1) and the bits sent (board 2). A post made
// while signed out is owed and made after the next sign-in.
class PWGooglePlayServices : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWGooglePlayServices>& t);
  void start() override;

  void Setup();
  void SignIn();
  void SignOut();
  void PostScoreToLeaderboardAndroid(int leaderboardID, int64_t score);
  void ShowLeaderboard();

  std::string leaderboard_id_1 = "CgkIwobbletlevels1";
  std::string leaderboard_id_2 = "CgkIwobbletbitsnt2";
  int32_t topScoreValue = 0;

 private:
  void signedIn(bool success);
  void posted(bool success);
  void settled();
};

}  // namespace game
