#pragma once
#include "engine/data/Describable.h"
#include "services/ResumableGame.h"
#include "state/TracedComponent.h"

namespace game {

// The game scene's outcome keeper and navigator: holds the round's flags, records a pass or
// a fail, reports it, plays its sound and haptics, and after the round controller's delay
// loads the next round; also the game scene's button handlers.
class PWGameManager : public TracedComponent, public ResumableGame {
 public:
  static void describe(engine::TypeBuilder<PWGameManager>& t);
  void start() override;
  void update() override;

  void LevelPassedF(float delay);
  void LevelFailedF(float delay);
  void GoToEndPass();
  void GoToEndFail();
  void EndOfRound(bool pass);
  void GoToGame();
  void GoToHome();
  void ShareGame();
  void RateGame();
  void Scores();
  void PauseGame();
  void ResumeGame();
  void PauseResumeEffects();

  bool endScreenReached() const override { return EndScreen; }
  void resumeGame() override { ResumeGame(); }

  // The delay handed over with the outcome, for reports; negative until there is one.
  float endDelay() const { return endDelay_; }

  bool EndScreen = false;
  bool GameOver = false;
  bool GamePaused = false;
  bool LevelPassed = false;

 private:
  bool endPending() const { return GameOver && !EndScreen; }
  void clickFeedback();
  void clearResult();
  bool chosenBehindProgress(int32_t score) const;
  float endDelay_ = -1.f;
};

}  // namespace game
