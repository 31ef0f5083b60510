#include "autoplay/AutoPlayer.h"

#include "flow/PWGameManager.h"
#include "flow/PWLevelManager.h"
#include "round/BitHelper.h"

namespace autoplay {

namespace {

constexpr float kFirstUnsolvedTap = 0.5f;
constexpr float kUnsolvedTapGap = 1.f;

}  // namespace

AutoPlayer::AutoPlayer(Solutions solutions) : solutions_(std::move(solutions)) {}

void AutoPlayer::beginRound(engine::Engine& engine, game::BitHelper& round) {
  round_ = round.ref<game::BitHelper>();
  // A new player's first round opens with the tutorial overlay; the auto-player has read it.
  if (auto* tutorial = engine.findWithTag("TutView").lock()) tutorial->setActive(false);
  gameManager_ = engine.find<game::PWGameManager>();
  // The round's first frame has just run: times count from its end, as a headless run's do.
  roundStart_ = engine.time().time;
  nextTap_ = 0;
  taps_.clear();
  auto levels = engine.find<game::PWLevelManager>();
  const auto solution = levels ? solutions_.find(levels->CurrentL) : solutions_.end();
  if (solution != solutions_.end()) {
    for (double t : solution->second.taps) taps_.push_back(static_cast<float>(t));
    return;
  }
  for (int k = 0; k < round.bitsInQueue; ++k) taps_.push_back(kFirstUnsolvedTap + kUnsolvedTapGap * static_cast<float>(k));
}

void AutoPlayer::beforeFrame(engine::Engine& engine) {
  auto round = engine.find<game::BitHelper>();
  game::BitHelper* current = round.lock();
  if (!current) return;
  if (current != round_.lock()) beginRound(engine, *current);
  if (auto* gm = gameManager_.lock(); gm && gm->GameOver) return;
  const double now = engine.time().time - roundStart_;
  if (nextTap_ < taps_.size() && now + 1e-9 >= taps_[nextTap_]) {
    engine.input().tapKey(engine::Key::Space);
    ++nextTap_;
  }
}

}  // namespace autoplay
