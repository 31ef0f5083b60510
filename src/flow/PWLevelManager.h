#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace engine {
class Store;
}

namespace game {

// Chooses the level of this round from the stored progress and copies its template in.
class PWLevelManager : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWLevelManager>& t);
  void start() override;
  void SelectLevel();
  static std::string templatePath(int level) { return "PW/PWPrefabs/Levels/PWBITSL" + std::to_string(level); }
  // Whether there is a round to play: a replay picked on the level wheel, or a current
  // level that exists. Once every level is passed only replays are left.
  static bool hasRoundToPlay(const engine::Store& store);
  // What the menu's Play and the game scene's next round say instead when there is none.
  static constexpr const char* kEveryLevelPassedMessage =
      "more levels are on the way!\n\nplease share Wobblet with your friends and family! :)";

  int32_t CurrentL = 0;
  int32_t CurrentLSet = 0;
};

// Scoring helpers the shared game template carries; this game keeps its progress in the
// stored settings instead, so their answers are fixed.
class PWScoringLogic : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWScoringLogic>& t);
  void start() override;
  void checkCurrentLevelIsValid() {}
  void checkEndlessScoreIsValid() {}
  int32_t returnCurrentLevel() const { return 1; }
  int32_t returnGameCredits() const { return 1; }

  int32_t GAME_SCORE_TYPE = 1;
};

class PWScoreManager : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWScoreManager>& t);
  void start() override;
};

class PWCredits : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWCredits>& t);
  void start() override;
  int32_t returnGameCredits() const { return 1; }
  int32_t updateGameCredits(int32_t, int32_t) const { return 1; }
};

}  // namespace game
