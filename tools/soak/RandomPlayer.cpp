/*
 * Notices when a different round has begun, chooses one tap script for it, and lets that script
 * tap frame by frame until the round is decided. Every random choice draws from one generator, so
 * the order of the draws is part of what a seed reproduces.
 */
#include "soak/RandomPlayer.h"

namespace soak {

RandomPlayer::RandomPlayer(autoplay::Solutions solutions, unsigned seed, double solvedShare)
    : solutions_(std::move(solutions)), random_(seed), solvedShare_(solvedShare) {}

std::vector<double> RandomPlayer::randomTaps(int bits) {
  std::uniform_real_distribution<double> first(0.1, 1.0), gap(0.02, 0.9);
  std::vector<double> taps;
  double t = first(random_);
  for (int k = 0; k < bits; ++k, t += gap(random_)) taps.push_back(t);
  return taps;
}

void RandomPlayer::beforeFrame(engine::Engine& engine) {
  const game::RoundView round = game::RoundView::current(engine);
  if (!round.hasRound()) return;
  if (!round.sameRound(round_)) {
    round_ = round;
    const auto solution = solutions_.find(round.level());
    // The draw is skipped for a level without a solution, so adding or removing solutions shifts
    // the random numbers of later rounds too.
    const bool solved = solution != solutions_.end() && std::bernoulli_distribution(solvedShare_)(random_);
    script_ = game::TapScript(solved ? solution->second.taps : randomTaps(round.queued()));
    script_.begin(engine);
  }
  if (round_.outcome() == game::RoundOutcome::Undecided) script_.tapIfDue(engine);
}

}  // namespace soak
