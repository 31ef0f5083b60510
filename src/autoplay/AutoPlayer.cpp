/*
 * Taps through rounds on a schedule. Before each frame the current round is looked up; a new one
 * replaces round_ and script_, and tapping stops once its outcome is decided.
 */
#include "autoplay/AutoPlayer.h"

namespace autoplay {

namespace {

constexpr double kFirstUnsolvedTap = 0.5;
constexpr double kUnsolvedTapGap = 1.0;

// For 3 bits this gives 0.5, 1.5 and 2.5 seconds; zero bits give an empty schedule.
std::vector<double> unsolvedTaps(int bits) {
  std::vector<double> taps;
  for (int k = 0; k < bits; ++k) taps.push_back(kFirstUnsolvedTap + kUnsolvedTapGap * k);
  return taps;
}

}  // namespace

AutoPlayer::AutoPlayer(Solutions solutions) : solutions_(std::move(solutions)) {}

void AutoPlayer::beginRound(engine::Engine& engine, const game::RoundView& round) {
  round_ = round;
  const auto solution = solutions_.find(round.level());
  script_ = game::TapScript(solution != solutions_.end() ? solution->second.taps : unsolvedTaps(round.queued()));
  // The round's first frame has just run: times count from its end, as a headless run's do.
  script_.begin(engine);
}

void AutoPlayer::beforeFrame(engine::Engine& engine) {
  const game::RoundView round = game::RoundView::current(engine);
  if (!round.hasRound()) return;
  if (!round.sameRound(round_)) beginRound(engine, round);
  if (round_.outcome() != game::RoundOutcome::Undecided) return;
  script_.tapIfDue(engine);
}

}  // namespace autoplay
