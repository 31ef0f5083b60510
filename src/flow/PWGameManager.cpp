#include "flow/PWGameManager.h"

#include "app/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/routine/Routine.h"
#include "engine/store/Store.h"
#include "feedback/PWAudioManager.h"
#include "feedback/PWVibrationManager.h"

namespace game {

void PWGameManager::describe(engine::TypeBuilder<PWGameManager>& t) {
  t.field("DEBUG_MODE", &PWGameManager::DEBUG_MODE)
      .field("pwP", &PWGameManager::pwP)
      .field("EndScreen", &PWGameManager::EndScreen)
      .field("GameOver", &PWGameManager::GameOver)
      .field("GamePaused", &PWGameManager::GamePaused)
      .field("LevelPassed", &PWGameManager::LevelPassed)
      .method("PauseGame", &PWGameManager::PauseGame)
      .method("ResumeGame", &PWGameManager::ResumeGame);
}

void PWGameManager::start() {
  store().setInt("sceneNumber", 3);
  store().save();
  pwP = find<PWPreferences>();
  if (auto* prefs = pwP.lock()) DEBUG_MODE = prefs->DEBUG_MODE;
  store().setText("lastscore", std::to_string(store().getInt("score")));
  store().save();
  if (auto audio = find<PWAudioManager>()) audio->PlayBackgroundMusic();
}

void PWGameManager::LevelPassedF(float delay) {
  if (auto gm = find<PWGameManager>()) gm->GameOver = true;
  if (auto v = find<PWVibrationManager>()) startRoutine(v->SuccessVibrate());
  if (auto audio = find<PWAudioManager>()) {
    audio->StopBackgroundMusic();
    audio->PlayPassSound();
  }
  engine::Store& s = store();
  const int32_t level = s.getInt("score");
  const int32_t replay = s.getInt("replayScore");
  if (replay == 0) {
    s.setInt("score", level + 1);
  } else if (replay > 0) {
    // A replay advances until it has caught up with the current level.
    s.setInt("replayScore", replay + 1 == level ? 0 : replay + 1);
  }
  s.setText("lastlevelresult", "pass");
  s.setInt("failCounter", 0);
  s.save();
  endDelay_ = delay;
  invoke(delay, [this] { GoToEndPass(); });
}

void PWGameManager::LevelFailedF(float delay) {
  if (auto gm = find<PWGameManager>()) gm->GameOver = true;
  if (auto v = find<PWVibrationManager>()) startRoutine(v->FailVibrate());
  if (auto audio = find<PWAudioManager>()) {
    audio->StopBackgroundMusic();
    audio->PlayFailSound();
  }
  engine::Store& s = store();
  s.setText("lastlevelresult", "fail");
  s.setInt("failCounter", s.getInt("failCounter") + 1);
  s.save();
  endDelay_ = delay;
  invoke(delay, [this] { GoToEndFail(); });
}

void PWGameManager::GoToEndPass() {
  if (auto gm = find<PWGameManager>()) gm->EndOfRound(false);
}

void PWGameManager::GoToEndFail() {
  if (auto gm = find<PWGameManager>()) gm->EndOfRound(false);
}

void PWGameManager::EndOfRound(bool) { EndScreen = true; }

void PWGameManager::PauseGame() {
  if (GameOver) return;
  GamePaused = true;
  time().timeScale = 0.f;
  if (auto audio = find<PWAudioManager>()) audio->StopBackgroundMusic();
}

void PWGameManager::ResumeGame() {
  GamePaused = false;
  time().timeScale = 1.f;
  if (auto audio = find<PWAudioManager>()) audio->PlayBackgroundMusic();
}

}  // namespace game
