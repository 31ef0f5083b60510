#pragma once
#include <ostream>

#include "session/GameSession.h"
#include "desktop/CommandLine.h"

namespace desktop {

// Lets the solver's player play rounds one after another without a window, from the stored
// level on, printing for each round its level, its taps, the outcome and the stored progress.
int playAutoplayRounds(game::GameSession& session, const Options& options, std::ostream& out);

}  // namespace desktop
