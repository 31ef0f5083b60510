#pragma once
#include <cstddef>
#include <functional>

#include "session/GameSession.h"
#include "soak/RandomPlayer.h"

namespace soak {

struct SoakSettings {
  long rounds = 100000;
  long sampleAt = 10000;  // the round after which the resident set is first taken
  float fps = 60.f;
};

struct SoakReport {
  long rounds = 0;
  long passes = 0;
  long restarts = 0;  // rounds started by the soak because the game had none left to play
  size_t residentAtSample = 0;  // bytes
  size_t residentAtEnd = 0;
  bool stuck = false;  // a round that never ended
};

// The resident set of this process in bytes, from /proc.
size_t residentBytes();

// Plays rounds one after another in one session until `rounds` have ended. progress is called
// after each round with the report so far.
SoakReport playRounds(game::GameSession& session, RandomPlayer& player, const SoakSettings& settings,
                      const std::function<void(const SoakReport&)>& progress);

}  // namespace soak
