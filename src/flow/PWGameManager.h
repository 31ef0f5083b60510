#pragma once
#include "engine/data/Registry.h"

namespace game {

class PWPreferences;

// The game scene's outcome keeper: holds the round's flags, writes a pass or a fail to the
// stored settings, plays its sound and haptics, and ends the round after the given delay.
class PWGameManager : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWGameManager>& t);
  void start() override;

  void LevelPassedF(float delay);
  void LevelFailedF(float delay);
  void GoToEndPass();
  void GoToEndFail();
  void EndOfRound(bool pass);
  void PauseGame();
  void ResumeGame();

  // The delay handed over with the outcome, for the front end's and the tools' reports.
  float endDelay() const { return endDelay_; }

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
  bool EndScreen = false;
  bool GameOver = false;
  bool GamePaused = false;
  bool LevelPassed = false;

 private:
  float endDelay_ = -1.f;
};

}  // namespace game
