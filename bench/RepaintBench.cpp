// One frame's drawing at the phone's full 1080 x 1920 and at 540 x 960, three ways in one
// run: only what changed (the game's way), every frame whole from the list (--full-repaint),
// and straight onto the surface with no list (as the game drew before). The round moves on
// a frame between measurements, outside the timing. "busy" is 30 bits orbiting the ring;
// "idle" is level 1 waiting for its first tap. The window rows need a display (Xvfb) and
// are skipped without one; their time includes waiting for the display to take a frame
// when it is slower than drawing the next.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "BusyRing.h"
#include "OffscreenTarget.h"
#include "desktop/FrameDrawer.h"
#include "desktop/FrameLoop.h"
#include "desktop/OffscreenSurface.h"
#include "desktop/SdlSystems.h"
#include "desktop/Window.h"
#include "session/GameSession.h"
#include "support/TempResources.h"

namespace repaintbench {
namespace {

enum class Paint { Changes, Whole, Direct };
enum class Round { Busy, Idle };
constexpr float kFrame = 1.f / 60.f;

struct Played {
  testsupport::TempResources resources;
  std::unique_ptr<game::GameSession> session;
  Played(Round round, int width, int height) {
    resources.writeJson("PW/PWPrefabs/Levels/PWBITSL900", benchlevels::busyRing(30, 1.6f, 6));
    session = std::make_unique<game::GameSession>(benchtarget::screenSized(resources, width, height));
    session->startRound(round == Round::Busy ? 900 : 1);
    for (int i = 0; i < 10; ++i) session->frame(kFrame);
  }
};

void draw(desktop::FrameDrawer& drawer, Paint paint, SDL_Surface* target, const engine::Engine& engine) {
  if (paint == Paint::Direct) drawer.drawDirectly(target, engine);
  else drawer.draw(target, engine);
}

// The painting threads beside the caller's: as the game picks them for the cores it may run
// on, unless WOBBLET_BENCH_HELPERS names a count (to see the crew's share on few cores).
int paintHelpers() {
  if (const char* asked = std::getenv("WOBBLET_BENCH_HELPERS")) return std::max(0, std::atoi(asked));
  return desktop::WorkCrew::helpersForThisMachine();
}

// The stages of a frame, summed over the measured frames.
struct StageSums {
  double scene = 0, canvases = 0, tiles = 0, paint = 0;
  void add(const desktop::FrameDrawer::Stages& s) {
    scene += s.scene;
    canvases += s.canvases;
    tiles += s.tiles;
    paint += s.paint;
  }
};

void reportStages(benchmark::State& state, const StageSums& sums) {
  const double perFrameUs = 1e6 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["scene_us"] = sums.scene * perFrameUs;
  state.counters["ui_us"] = sums.canvases * perFrameUs;
  state.counters["tiles_us"] = sums.tiles * perFrameUs;
  state.counters["paint_us"] = sums.paint * perFrameUs;
}

void report(benchmark::State& state, const desktop::FrameDrawer& drawer, double changedTiles, double goalMs) {
  state.counters["triangles"] = static_cast<double>(drawer.scene().trianglesDrawn());
  state.counters["shapes_remade"] = static_cast<double>(drawer.scene().shapesRemade());
  state.counters["shapes_kept"] = static_cast<double>(drawer.scene().shapesKept());
  state.counters["changed_%"] = 100.0 * changedTiles / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["goal_ms"] = goalMs;
}

double changedShare(const desktop::FrameDrawer& drawer, Paint paint) {
  if (paint == Paint::Direct) return 1.0;
  const auto& t = drawer.tiles();
  return static_cast<double>(t.changedTiles()) / static_cast<double>(std::max(1, t.columns() * t.rows()));
}

void offscreen(benchmark::State& state, Round round, Paint paint, double goalMs) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  auto surface = sdl ? desktop::OffscreenSurface::create(width, height, error) : nullptr;
  if (!surface) {
    state.SkipWithError(error.c_str());
    return;
  }
  Played played(round, width, height);
  desktop::FrameDrawer drawer(played.resources.root(), paintHelpers());
  drawer.repaintEverything(paint == Paint::Whole);
  draw(drawer, paint, surface->surface(), played.session->engine());
  double changed = 0.0;
  StageSums stages;
  for (auto _ : state) {
    state.PauseTiming();
    played.session->frame(kFrame);
    state.ResumeTiming();
    draw(drawer, paint, surface->surface(), played.session->engine());
    changed += changedShare(drawer, paint);
    stages.add(drawer.stages());
  }
  report(state, drawer, changed, goalMs);
  if (paint != Paint::Direct) reportStages(state, stages);
}

void inWindow(benchmark::State& state, Paint paint, double goalMs) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::string error = "no display";
  auto sdl = desktop::displayAvailable() ? desktop::SdlSystems::acquire(error) : nullptr;
  auto window = sdl && sdl->start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error) ? desktop::Window::open(width, height, false, error) : nullptr;
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  Played played(Round::Busy, width, height);
  desktop::FrameDrawer drawer(played.resources.root(), paintHelpers());
  drawer.repaintEverything(paint == Paint::Whole);
  double changed = 0.0;
  // As the game's loop: the display takes the last present during the round's update and
  // the writing down of the next frame, which waits for it only before it paints; then the
  // events are read and the frame presented. Only the update is left out of the time, as
  // off-screen; update_ms says how long it took. window_ms is what the window adds on the
  // drawing thread: waiting for the display before painting (display_wait_ms), reading
  // events and starting the next present.
  Uint64 windowTicks = 0, updateTicks = 0, displayWaitTicks = 0;
  double rects = 0.0, sentPixels = 0.0;  // what the frames hand the display
  const std::function<void()> beforePainting = [&] {
    const Uint64 waiting = SDL_GetPerformanceCounter();
    window->beforePainting();
    displayWaitTicks += SDL_GetPerformanceCounter() - waiting;
  };
  for (auto _ : state) {
    state.PauseTiming();
    const Uint64 updating = SDL_GetPerformanceCounter();
    played.session->frame(kFrame);
    updateTicks += SDL_GetPerformanceCounter() - updating;
    state.ResumeTiming();
    SDL_Surface* picture = desktop::drawOnWindow(*window, drawer, played.session->engine(), beforePainting);
    const Uint64 drawn = SDL_GetPerformanceCounter();
    for (SDL_Event event; window->pollEvent(event);) {
    }
    if (picture) {
      const std::vector<SDL_Rect> changes = drawer.takeChanges();
      rects += static_cast<double>(changes.size());
      for (const SDL_Rect& r : changes) sentPixels += static_cast<double>(r.w) * static_cast<double>(r.h);
      window->present(changes);
    }
    windowTicks += SDL_GetPerformanceCounter() - drawn;
    changed += changedShare(drawer, paint);
  }
  window->settle();
  report(state, drawer, changed, goalMs);
  const auto perFrameMs = [&](Uint64 ticks) {
    return 1e3 * static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()) /
           static_cast<double>(std::max<int64_t>(1, state.iterations()));
  };
  state.counters["window_ms"] = perFrameMs(windowTicks + displayWaitTicks);
  state.counters["display_wait_ms"] = perFrameMs(displayWaitTicks);
  state.counters["rects"] = rects / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["update_ms"] = perFrameMs(updateTicks);
  state.counters["sent_px"] = sentPixels / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_BusyRound_Changes(benchmark::State& s) { offscreen(s, Round::Busy, Paint::Changes, s.range(0) >= 1080 ? 0.5 : 0.3); }
void BM_BusyRound_FullRepaint(benchmark::State& s) { offscreen(s, Round::Busy, Paint::Whole, s.range(0) >= 1080 ? 0.5 : 0.3); }
void BM_BusyRound_Direct(benchmark::State& s) { offscreen(s, Round::Busy, Paint::Direct, s.range(0) >= 1080 ? 0.5 : 0.3); }
void BM_IdleRound_Changes(benchmark::State& s) { offscreen(s, Round::Idle, Paint::Changes, 0.1); }
void BM_IdleRound_FullRepaint(benchmark::State& s) { offscreen(s, Round::Idle, Paint::Whole, 0.1); }
void BM_IdleRound_Direct(benchmark::State& s) { offscreen(s, Round::Idle, Paint::Direct, 0.1); }
void BM_WindowBusyRound_Changes(benchmark::State& s) { inWindow(s, Paint::Changes, 1.0); }
void BM_WindowBusyRound_FullRepaint(benchmark::State& s) { inWindow(s, Paint::Whole, 1.0); }

#define REPAINT_SIZES(b) BENCHMARK(b)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond)
REPAINT_SIZES(BM_BusyRound_Changes);
REPAINT_SIZES(BM_BusyRound_FullRepaint);
REPAINT_SIZES(BM_BusyRound_Direct);
BENCHMARK(BM_IdleRound_Changes)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleRound_FullRepaint)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleRound_Direct)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowBusyRound_Changes)->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowBusyRound_FullRepaint)->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace repaintbench
