// Drawing one frame of a busy round (30 bits orbiting the ring, the stage, the chicken and
// the UI) on the software surface at the phone's full 1080 x 1920.
#include <benchmark/benchmark.h>

#include <cmath>

#include "session/GameSession.h"
#include "desktop/FrameDrawer.h"
#include "BusyRing.h"
#include "OffscreenTarget.h"
#include "support/TempResources.h"

namespace {

enum class Layer { Everything, SceneOnly };

void drawBusyRound(benchmark::State& state, Layer layer) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  auto target = benchtarget::openOffscreen(state, width, height);
  if (!target) return;
  benchtarget::BusyRound round(width, height);
  game::GameSession& session = *round.session;
  const int helpers = desktop::WorkCrew::helpersForThisMachine();
  desktop::FrameDrawer drawer(round.resources.root(), helpers);
  desktop::SceneDrawer scene(helpers);
  for (auto _ : state) {
    if (layer == Layer::Everything) {
      drawer.drawDirectly(target->surface->surface(), session.engine());  // the same frame, painted whole
    } else {
      desktop::Rasteriser raster(target->surface->surface());
      scene.draw(raster, session.engine());
    }
  }
  state.counters["triangles"] = static_cast<double>(
      layer == Layer::Everything ? drawer.scene().trianglesDrawn() : scene.trianglesDrawn());
}

// The scene's triangles collected and written into the frame's display list, nothing painted:
// the part of a frame the main thread does alone before the bands are painted. The round
// moves on a frame between measurements, outside the timing, so the orbiting bits and the
// chicken are made again every time while the stage and the queue are kept. The idle round
// is level 1 waiting for its first tap: the ring's marks turn and the chicken breathes.
void collectScene(benchmark::State& state, game::GameSession& session) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  auto target = benchtarget::openOffscreen(state, width, height);
  if (!target) return;
  desktop::SceneDrawer scene(desktop::WorkCrew::helpersForThisMachine());
  desktop::DisplayList list;
  for (auto _ : state) {
    state.PauseTiming();
    session.frame(1.f / 60.f);
    state.ResumeTiming();
    list.begin(width, height);
    desktop::Rasteriser recorder(target->surface->surface(), list);
    scene.draw(recorder, session.engine(), &list);
    benchmark::DoNotOptimize(list.commands().data());
  }
  state.counters["triangles"] = static_cast<double>(scene.trianglesDrawn());
  state.counters["shapes_remade"] = static_cast<double>(scene.shapesRemade());
  state.counters["shapes_kept"] = static_cast<double>(scene.shapesKept());
}

void BM_CollectBusyRoundScene(benchmark::State& state) {
  benchtarget::BusyRound round(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  collectScene(state, *round.session);
}

void BM_CollectIdleRoundScene(benchmark::State& state) {
  testsupport::TempResources resources;
  game::GameSession session(benchtarget::screenSized(resources, static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  if (!session.startRound(1)) {
    state.SkipWithError("the round did not start");
    return;
  }
  for (int i = 0; i < 10; ++i) session.frame(1.f / 60.f);
  collectScene(state, session);
}

void BM_DrawBusyRoundFrame(benchmark::State& state) { drawBusyRound(state, Layer::Everything); }
void BM_DrawBusyRoundSceneOnly(benchmark::State& state) { drawBusyRound(state, Layer::SceneOnly); }
BENCHMARK(BM_DrawBusyRoundFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBusyRoundSceneOnly)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectBusyRoundScene)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectIdleRoundScene)->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
