/*
 * Carries a round from its start to the next scene. LevelPassedF or LevelFailedF stores and saves
 * the result, then schedules the end, which passes through EndOfRound into GoToGame. Progress is
 * kept in the store, where stored::Score serves as the current level. GoToGame, GoToHome,
 * ShareGame and RateGame do nothing while endPending() holds, so a button cannot cut across a
 * scheduled end. Audio, vibration, loader and the other helpers are looked up at each use and
 * skipped when absent.
 */
#include "flow/PWGameManager.h"

#include "engine/data/Registry.h"

#include "flow/PWLevelManager.h"
#include "loading/PWLoading.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/store/Store.h"
#include "feedback/PWAudioManager.h"
#include "feedback/PWVibrationManager.h"
#include "flow/PWLevelManager.h"
#include "services/PWFirebaseManager.h"
#include "services/PWGooglePlayServices.h"
#include "services/PWShareApp.h"
#include "views/AppRating.h"
#include "views/PWAlertView.h"
#include "state/StoredKeys.h"

namespace game {

void PWGameManager::describe(engine::TypeBuilder<PWGameManager>& t) {
  t.field("DEBUG_MODE", &PWGameManager::DEBUG_MODE)
      .field("pwP", &PWGameManager::pwP)
      .field("EndScreen", &PWGameManager::EndScreen)
      .field("GameOver", &PWGameManager::GameOver)
      .field("GamePaused", &PWGameManager::GamePaused)
      .field("LevelPassed", &PWGameManager::LevelPassed)
      .method("GoToGame", &PWGameManager::GoToGame)
      .method("GoToHome", &PWGameManager::GoToHome)
      .method("ShareGame", &PWGameManager::ShareGame)
      .method("RateGame", &PWGameManager::RateGame)
      .method("Scores", &PWGameManager::Scores)
      .method("PauseGame", &PWGameManager::PauseGame)
      .method("ResumeGame", &PWGameManager::ResumeGame)
      .method("PauseResumeEffects", &PWGameManager::PauseResumeEffects);
}

void PWGameManager::start() {
  store().setInt(stored::SceneNumber, 3);
  store().save();
  copyDebugFlag();
  const std::string level = std::to_string(store().getInt(stored::Score));
  // The last score is the level number as the round begins, before a pass moves it on.
  store().setText(stored::LastScore, level);
  store().save();
  reportEvent(*this, "app_flow_play");
  reportEvent(*this, "app_flow_level_" + level);
  if (auto audio = find<PWAudioManager>()) audio->PlayBackgroundMusic();
}

void PWGameManager::update() {
  // A debug break only means something inside the development editor; the desktop logs it.
  if (DEBUG_MODE && engine().input().keyDown(engine::Key::P)) logLine("debug break");
}

// Call this once per round: each call moves the score or the replay counter on and schedules
// another end.
void PWGameManager::LevelPassedF(float delay) {
  if (auto gm = find<PWGameManager>()) gm->GameOver = true;
  if (auto v = find<PWVibrationManager>()) v->startRoutine(v->SuccessVibrate());
  if (auto audio = find<PWAudioManager>()) {
    // The music is stopped first so the pass sound plays without it; the two use separate players
    // and would otherwise overlap.
    audio->StopBackgroundMusic();
    audio->PlayPassSound();
  }
  engine::Store& s = store();
  const int32_t level = s.getInt(stored::Score);
  reportEvent(*this, "app_flow_pass");
  reportEvent(*this, "app_flow_level_" + std::to_string(level) + "_pass");
  const int32_t replay = s.getInt(stored::ReplayScore);
  // Progress moves on only outside a replay. With a score of 12 and no replay the next level is
  // 13, and the leaderboards are posted only in this case.
  if (replay == 0 && !chosenBehindProgress(level)) {
    const int32_t next = engine::Store::saturatedAdd(level, 1);
    s.setInt(stored::Score, next);
    if (auto boards = find<PWGooglePlayServices>()) {
      boards->PostScoreToLeaderboardAndroid(1, next);
      boards->PostScoreToLeaderboardAndroid(2, s.getInt(stored::EggCounter));
    }
  } else if (replay > 0) {
    // A replay advances until it has caught up with the current level.
    s.setInt(stored::ReplayScore, engine::Store::saturatedAdd(replay, 1));
    // With a score of 12, a replay counter of 11 becomes 12, matches and is reset to 0, so the
    // next pass advances the real progress again.
    if (s.getInt(stored::ReplayScore) == level) s.setInt(stored::ReplayScore, 0);
  }
  s.setText(stored::LastLevelResult, "pass");
  // The fail counter covers attempts since the last pass, so a pass starts it afresh.
  s.setInt(stored::FailCounter, 0);
  // Saved before the delay starts, so closing the game during the end sequence does not lose the
  // pass.
  s.save();
  endDelay_ = delay;
  invoke(delay, [this] { GoToEndPass(); });
}

// A level chosen for this scene (--level) behind the stored progress is played as a replay:
// passing it must not move the progress on from a level the player has not played.
bool PWGameManager::chosenBehindProgress(int32_t score) const {
  // A CurrentLSet of 0 means no level was chosen. With a score of 12, a chosen level 5 counts as
  // behind, while 12 or above does not; without a level manager the answer is false.
  auto levels = find<PWLevelManager>();
  return levels && levels->CurrentLSet != 0 && levels->CurrentL < score;
}

// Leaves the score and the replay counter untouched, so the stored progress still points to the
// failed level.
void PWGameManager::LevelFailedF(float delay) {
  if (auto gm = find<PWGameManager>()) gm->GameOver = true;
  if (auto v = find<PWVibrationManager>()) v->startRoutine(v->FailVibrate());
  if (auto audio = find<PWAudioManager>()) {
    audio->StopBackgroundMusic();
    audio->PlayFailSound();
  }
  try {
    // An exception from a shake is only traced, so a failing camera effect cannot keep the result
    // below from being stored.
    for (auto* shake : findAll<engine::CameraShake>()) shake->Shake();
  } catch (const std::exception& e) {
    traceCaught(e);
  }
  engine::Store& s = store();
  // Counted before the report so that this attempt is included: a stored count of 2 is reported as
  // 3 attempts.
  const int32_t attempts = engine::Store::saturatedAdd(s.getInt(stored::FailCounter), 1);
  const std::string level = std::to_string(s.getInt(stored::Score));
  reportEvent(*this, "app_flow_fail");
  reportEvent(*this, "app_flow_level_" + level + "_fail_" + std::to_string(attempts) + "_attempts");
  s.setText(stored::LastLevelResult, "fail");
  s.setInt(stored::FailCounter, attempts);
  s.save();
  endDelay_ = delay;
  invoke(delay, [this] { GoToEndFail(); });
}

// A pass and a failure take the same way out of the round; what differs between them was stored
// before the delay began.
void PWGameManager::GoToEndPass() {
  if (auto gm = find<PWGameManager>()) gm->EndOfRound(false);
}

void PWGameManager::GoToEndFail() {
  if (auto gm = find<PWGameManager>()) gm->EndOfRound(false);
}

void PWGameManager::EndOfRound(bool) {
  if (auto gm = find<PWGameManager>()) gm->EndScreen = true;
  GoToGame();
}

void PWGameManager::clickFeedback() {
  if (auto audio = find<PWAudioManager>()) audio->PlayButtonClickForwardSound();
  if (auto v = find<PWVibrationManager>()) v->LightVibrate();
}

void PWGameManager::clearResult() {
  if (auto audio = find<PWAudioManager>()) audio->StopBackgroundMusic();
  store().setText(stored::LastLevelResult, "");
  store().save();
}

void PWGameManager::GoToGame() {
  trace("GoToGame");
  if (endPending()) return;
  // Runs before the check for a round to play, so the music stops and the old result is cleared
  // even when only the message appears.
  clearResult();
  if (!PWLevelManager::hasRoundToPlay(store())) {
    PWAlertView::Show(object(), PWLevelManager::kEveryLevelPassedMessage);
    return;
  }
  clickFeedback();
  if (auto loader = find<PWLoading>()) loader->Load(PWLoading::Scene::PWCore, false, false, 0.1f);
}

void PWGameManager::GoToHome() {
  trace("GoToHome");
  if (endPending()) return;
  // Leaving from a paused game would otherwise keep the time scale at 0.
  time().timeScale = 1.f;
  // Marking the round as over makes PauseGame do nothing while the menu is loading.
  GameOver = true;
  clearResult();
  clickFeedback();
  if (auto loader = find<PWLoading>()) loader->Load(PWLoading::Scene::PWMenu, false, false, 0.1f);
}

void PWGameManager::ShareGame() {
  trace("ShareGame");
  if (endPending()) return;
  // The game is held still while sharing. Without a share component no result would come back to
  // resume it, so ResumeGame is called at once below.
  PauseGame();
  reportEvent(*this, "app_share_game");
  clickFeedback();
  // The share's result (or its close control) resumes the game.
  if (auto share = find<PWShareApp>())
    share->ShareThisApp();
  else
    ResumeGame();
}

void PWGameManager::RateGame() {
  trace("RateGame");
  if (endPending()) return;
  reportEvent(*this, "app_rate_game");
  clickFeedback();
  OpenRatingPage(*this);
}

void PWGameManager::Scores() {
  clickFeedback();
  if (auto boards = find<PWGooglePlayServices>()) boards->ShowLeaderboard();
  reportEvent(*this, "show_leaderboard");
}

void PWGameManager::PauseGame() {
  // A round that is over cannot be paused, so its time scale and music are left alone.
  if (GameOver) return;
  GamePaused = true;
  time().timeScale = 0.f;
  if (auto audio = find<PWAudioManager>()) audio->StopBackgroundMusic();
}

// Does not require a paused game; called while running, it restarts the background music.
void PWGameManager::ResumeGame() {
  GamePaused = false;
  time().timeScale = 1.f;
  if (auto audio = find<PWAudioManager>()) audio->PlayBackgroundMusic();
}

// Gives only the click sound and light vibration; the state changes are made by PauseGame and
// ResumeGame.
void PWGameManager::PauseResumeEffects() { clickFeedback(); }

}  // namespace game
