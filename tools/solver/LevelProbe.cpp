/*
 * Converts frame schedules to tap times, has RoundPlayer play them and caches each answer under
 * the exact frame list. passes and holds use separate caches because they ask different questions,
 * but holds hands a full schedule over to passes. The simulation count covers rounds really
 * played, not cached answers. The player is kept by reference and must outlive the probe.
 */
#include "solver/LevelProbe.h"

namespace solver {

LevelProbe::LevelProbe(const RoundPlayer& player, int level) : player_(player), level_(level), grid_{player.fps()} {
  // Zero arrivals and zero settling time end the round after a single step, which is enough to
  // read the queue's length.
  StopRule atOnce;
  atOnce.arrivals = 0;
  atOnce.settle = 0.0;
  queueBits_ = player_.play(level_, {}, atOnce).queueBits;
  ++simulations_;
}

std::vector<double> LevelProbe::times(const std::vector<int>& frames) const {
  std::vector<double> result;
  result.reserve(frames.size());
  for (int f : frames) result.push_back(grid_.tapTime(f));
  return result;
}

bool LevelProbe::ask(const std::vector<int>& frames, bool toOutcome) {
  ++simulations_;
  StopRule stop;
  if (!toOutcome) stop.arrivals = static_cast<int>(frames.size());
  const RoundOutcome outcome = player_.play(level_, times(frames), stop);
  // A partial schedule must also bring one bit to the ring per tap; a round that idles out with
  // fewer counts as not holding.
  return toOutcome ? outcome.passed : !outcome.failed && outcome.arrivals >= static_cast<int>(frames.size());
}

bool LevelProbe::passes(const std::vector<int>& frames) {
  auto [it, fresh] = passes_.try_emplace(frames, false);
  if (fresh) it->second = ask(frames, true);
  return it->second;
}

bool LevelProbe::holds(const std::vector<int>& frames) {
  if (static_cast<int>(frames.size()) >= queueBits_) return passes(frames);
  auto [it, fresh] = holds_.try_emplace(frames, false);
  if (fresh) it->second = ask(frames, false);
  return it->second;
}

}  // namespace solver
