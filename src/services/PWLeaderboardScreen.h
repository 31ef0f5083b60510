#pragma once
#include <string>

#include "engine/data/Describable.h"

namespace platform {
struct BoardRow;
}

namespace game {

// The leaderboard screen the game draws where the game service has no screen of its own:
// both boards, rank, name and score, the player's row highlighted. It fills its lists
// once, at start, from the service's best scores.
class PWLeaderboardScreen : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWLeaderboardScreen>& t);
  void start() override;
  // The close control: the screen goes.
  void Close();

  static constexpr const char* kTemplate = "PW/PWPrefabs/PWLeaderboardCanvas";
  static constexpr const char* kTag = "PWLeaderboardCanvas";

  engine::Ref<engine::SceneObject> levelsList;
  engine::Ref<engine::SceneObject> bitsList;
  std::string rowTemplate = "PW/PWPrefabs/PWLeaderboardRow";
  int32_t rowsShown = 8;
  float rowSpacing = 104.f;  // reference units from one row's top to the next
  glm::vec4 playerRowColor{0.99f, 0.8f, 0.3f, 1.f};
  glm::vec4 playerTextColor{0.22f, 0.2f, 0.35f, 1.f};
  std::string emptyText = "no scores yet";

 private:
  void fill(engine::SceneObject& list, const std::string& board);
  void addRow(engine::SceneObject& list, const platform::BoardRow& row, int index);
};

}  // namespace game
