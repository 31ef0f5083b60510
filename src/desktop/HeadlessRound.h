#pragma once
#include <ostream>

#include "session/GameSession.h"
#include "desktop/CommandLine.h"

namespace desktop {

// Plays one round without a window: taps at the given seconds (as presses of the space key),
// printing each tap, each arrival, the outcome and its delay, until the round has ended.
int playHeadlessRound(game::GameSession& session, const Options& options, std::ostream& out);

}  // namespace desktop
