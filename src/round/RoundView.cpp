/*
 * Answers questions about a round by locking references to its controller, game manager and level
 * manager afresh at each call. current looks the three up once, so a view does not move on to a
 * later scene's objects. When one has gone, the numbers fall back to 0 or -1 and the state checks
 * to false, while over turns true.
 */
#include "round/RoundView.h"

#include "engine/Engine.h"
#include "flow/PWGameManager.h"
#include "flow/PWLevelManager.h"
#include "round/BitHelper.h"

namespace game {

RoundView RoundView::current(const engine::Engine& engine) {
  RoundView view;
  view.round_ = engine.find<BitHelper>();
  view.manager_ = engine.find<PWGameManager>();
  view.levels_ = engine.find<PWLevelManager>();
  return view;
}

bool RoundView::inGameScene() const {
  const PWGameManager* manager = manager_.lock();
  return manager && manager->hasStarted();
}

bool RoundView::hasRound() const {
  const BitHelper* round = round_.lock();
  return round && round->hasStarted() && !round->refused();
}

bool RoundView::sameRound(const RoundView& other) const {
  // The level manager is left out of the comparison.
  return round_.sameTarget(other.round_) && manager_.sameTarget(other.manager_);
}

int RoundView::level() const {
  const PWLevelManager* levels = levels_.lock();
  return levels ? levels->CurrentL : 0;
}

int RoundView::queued() const {
  const BitHelper* round = round_.lock();
  return round ? static_cast<int>(round->StartC) : 0;
}

int RoundView::sent() const {
  const BitHelper* round = round_.lock();
  return round ? static_cast<int>(round->CircC) : 0;
}

int RoundView::arrived() const {
  const BitHelper* round = round_.lock();
  return round ? static_cast<int>(round->bitCircArray.size()) : 0;
}

RoundOutcome RoundView::outcome() const {
  // Going home also ends the game, with no outcome: only a handed-over delay decides one.
  const PWGameManager* manager = manager_.lock();
  // A delay of 0 already counts as decided, while GameOver with a delay of -1 stays Undecided.
  if (!manager || !manager->GameOver || manager->endDelay() < 0.f) return RoundOutcome::Undecided;
  return manager->LevelPassed ? RoundOutcome::Passed : RoundOutcome::Failed;
}

float RoundView::endDelay() const {
  const PWGameManager* manager = manager_.lock();
  return manager ? manager->endDelay() : -1.f;
}

bool RoundView::over() const {
  const PWGameManager* manager = manager_.lock();
  // Losing either the controller or the manager is enough, so an empty view also reads as over.
  return !round_.lock() || !manager || manager->EndScreen;
}

}  // namespace game
