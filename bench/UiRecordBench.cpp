// Writing down the UI of a frame in which no label, icon or panel changed, at 1080 x 1920: the
// menu at rest and level 1 waiting for its first tap. This is the part of a frame the main
// thread spends on the UI before the bands are painted; kept layers make it cost the same
// whatever the texts' sizes. The game moves on a frame between measurements, outside the timing.
#include <benchmark/benchmark.h>

#include "OffscreenTarget.h"
#include "desktop/CanvasDrawer.h"
#include "desktop/DisplayList.h"
#include "session/GameSession.h"

namespace uirecordbench {
namespace {

constexpr float kFrame = 1.f / 60.f;

void recordUi(benchmark::State& state, bool menu) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  testsupport::TempResources resources;
  auto target = benchtarget::openOffscreen(state, width, height);
  if (!target) return;
  game::GameSession session(benchtarget::screenSized(resources, width, height));
  const bool ready = menu ? benchtarget::reachTheMenu(session, 90) : session.startRound(1);
  if (!ready) {
    state.SkipWithError("the screen was not reached");
    return;
  }
  for (int i = 0; i < 10; ++i) session.frame(kFrame);
  desktop::CanvasDrawer drawer(resources.root());
  desktop::DisplayList list;
  auto record = [&] {
    list.begin(width, height);
    desktop::Rasteriser recorder(target->surface->surface(), list);
    drawer.draw(recorder, session.engine(), &list);
  };
  record();
  const size_t made = drawer.layersMade();
  for (auto _ : state) {
    state.PauseTiming();
    session.frame(kFrame);
    state.ResumeTiming();
    record();
  }
  state.counters["commands"] = static_cast<double>(list.commands().size());
  state.counters["layers_made"] = static_cast<double>(drawer.layersMade() - made);
}

void BM_RecordUnchangedUi_Menu(benchmark::State& state) { recordUi(state, true); }
void BM_RecordUnchangedUi_Round(benchmark::State& state) { recordUi(state, false); }
BENCHMARK(BM_RecordUnchangedUi_Menu)->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordUnchangedUi_Round)->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace uirecordbench
