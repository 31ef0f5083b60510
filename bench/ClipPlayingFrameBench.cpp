// Whole frames of the game (every component's update, then the picture at 540 x 960) while the
// menu's tutorial clip plays: the clip decodes on its own thread, so no frame may go over the
// 60 Hz budget. The slowest frame is reported beside the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "desktop/FrameDrawer.h"
#include "desktop/WorkCrew.h"
#include "flow/PWGameManager.h"
#include "menu/PWTutorialButton.h"
#include "platform/FfmpegVideo.h"
#include "session/GameSession.h"
#include "loading/VideoPlayer.h"
#include "OffscreenTarget.h"
#include "support/TempResources.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kBudgetMs = 1000.0 / 60.0;

// Runs frames until the wanted component is up, at most ten seconds of game time.
template <class T>
engine::Ref<T> frameUntil(game::GameSession& session) {
  for (int i = 0; i < 600; ++i) {
    if (auto found = session.engine().find<T>()) return found;
    session.frame(kFrame);
  }
  return {};
}

// The clip opens on its decoding thread, in real time: frames at a real frame's pace until it
// plays, at most five seconds.
// The picture is drawn meanwhile, as the game draws it, so the measured frames find the
// drawer's caches as a player's frames do.
bool clipPlaying(game::GameSession& session, desktop::FrameDrawer& drawer, SDL_Surface* picture) {
  for (int i = 0; i < 300; ++i) {
    for (auto* player : session.engine().findAll<game::VideoPlayer>())
      if (player->isPlaying() && player->currentFrame()) return true;
    session.frame(kFrame);
    drawer.draw(picture, session.engine());
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  return false;
}

void BM_GameFrameWhileTheTutorialClipPlays(benchmark::State& state) {
  testsupport::TempResources resources;
  auto target = benchtarget::openOffscreen(state, 540, 960);
  if (!target) return;
  auto options = benchtarget::screenSized(resources, 540, 960);
  options.video = std::make_shared<platform::FfmpegVideo>();
  game::GameSession session(options);
  // The launch plays the first round by itself; home from it, then the menu's tutorial button.
  session.launch();
  auto game = frameUntil<game::PWGameManager>(session);
  if (!game) return state.SkipWithError("the launch never reached the game scene");
  game->GoToHome();
  auto tutorial = frameUntil<game::PWTutorialButton>(session);
  for (int i = 0; i < 60; ++i) session.frame(kFrame);  // the menu settles, as a player's second look
  if (!tutorial) return state.SkipWithError("the menu never showed its tutorial button");
  desktop::FrameDrawer drawer(resources.root(), desktop::WorkCrew::helpersForThisMachine());
  drawer.draw(target->surface->surface(), session.engine());
  tutorial->TutorialPressed();
  if (!clipPlaying(session, drawer, target->surface->surface()))
    return state.SkipWithError("the tutorial clip never started");

  double worstMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    session.frame(kFrame);
    drawer.draw(target->surface->surface(), session.engine());
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    worstMs = std::max(worstMs, took.count());
    // The rest of the 60 Hz frame, off the clock, so the clip decodes at the pace it plays.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::max(0.0, kBudgetMs - took.count())));
    state.ResumeTiming();
  }
  state.counters["worst_ms"] = worstMs;
  state.counters["budget_ms"] = kBudgetMs;
}
// About a second and a half of the 5.6 s clip, so every measured frame has it on screen.
BENCHMARK(BM_GameFrameWhileTheTutorialClipPlays)->Iterations(90)->Unit(benchmark::kMillisecond);

}  // namespace
