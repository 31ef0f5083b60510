#include "desktop/HeadlessRound.h"

#include <cstdio>
#include <string>

#include "flow/PWGameManager.h"
#include "flow/PWLevelManager.h"
#include "round/BitHelper.h"

namespace desktop {

namespace {

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", s);
  return text;
}

struct Watch {
  float sent = 0.f;
  size_t arrived = 0;
  bool outcome = false;
};

void report(game::BitHelper& round, game::PWGameManager& gm, double now, Watch& seen, std::ostream& out) {
  if (round.CircC > seen.sent) {
    seen.sent = round.CircC;
    out << "tap " << static_cast<int>(round.CircC) << " at " << seconds(now) << ": bit sent, "
        << static_cast<int>(round.StartC - round.CircC) << " left in the queue\n";
  }
  while (round.bitCircArray.size() > seen.arrived)
    out << "arrival " << ++seen.arrived << " at " << seconds(now) << "\n";
  if (gm.GameOver && !seen.outcome && gm.endDelay() >= 0.f) {
    seen.outcome = true;
    char delay[32];
    std::snprintf(delay, sizeof delay, "%.4g", gm.endDelay());
    out << (gm.LevelPassed ? "pass" : "fail") << " at " << seconds(now) << ", round ends after " << delay << " s\n";
  }
}

}  // namespace

int playHeadlessRound(game::GameSession& session, const Options& options, std::ostream& out) {
  if (!session.startRound(options.level)) {
    out << "the game scene cannot be loaded\n";
    return 1;
  }
  engine::Engine& engine = session.engine();
  const float dt = 1.f / options.fps;
  session.frame(dt);  // the round starts: the level is chosen and its queue built
  auto levels = engine.find<game::PWLevelManager>();
  auto round = engine.find<game::BitHelper>();
  auto gm = engine.find<game::PWGameManager>();
  if (!round || !gm) {
    out << "level " << (levels ? levels->CurrentL : options.level) << " has no round to play\n";
    return 1;
  }
  out << "level " << levels->CurrentL << ": " << round->StartC << " bits in the queue\n";
  // Scripted taps play the round itself: the first round's tutorial overlay is closed first.
  if (auto* tutorial = engine.findWithTag("TutView").lock()) tutorial->setActive(false);
  const double start = engine.time().time;
  size_t nextTap = 0;
  Watch seen;
  for (double now = 0.0; now < options.maxSeconds;) {
    if (nextTap < options.taps.size() && now + 1e-9 >= options.taps[nextTap]) {
      engine.input().tapKey(engine::Key::Space);
      ++nextTap;
    }
    session.frame(dt);
    now = engine.time().time - start;
    // At the end of the round the game loads the next one, and this round's objects go.
    if (!round || !gm || gm->EndScreen) {
      out << "round over at " << seconds(now) << "\n";
      return 0;
    }
    report(*round, *gm, now, seen, out);
  }
  out << "no outcome after " << seconds(options.maxSeconds) << "\n";
  return 0;
}

}  // namespace desktop
