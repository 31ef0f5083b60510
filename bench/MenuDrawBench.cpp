// Painting one frame of the menu, alone and with an alert card over it, on the software
// surface at the phone's full 1080 x 1920: the screens a player sees between rounds.
#include <benchmark/benchmark.h>

#include "OffscreenTarget.h"
#include "desktop/FrameDrawer.h"
#include "session/GameSession.h"
#include "views/PWAlertView.h"

namespace {

void drawMenu(benchmark::State& state, bool withAlert) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  testsupport::TempResources resources;
  auto target = benchtarget::openOffscreen(state, width, height);
  if (!target) return;
  game::GameSession session(benchtarget::screenSized(resources, width, height));
  if (!benchtarget::reachTheMenu(session, 60)) {
    state.SkipWithError("the menu was not reached");
    return;
  }
  if (withAlert) {
    for (auto& root : session.engine().roots())
      if (root->name == "PWMenuLogic") game::PWAlertView::Show(*root, "no internet");
    for (int i = 0; i < 3; ++i) session.frame(1.f / 60.f);
  }
  desktop::FrameDrawer drawer(resources.root(), desktop::WorkCrew::helpersForThisMachine());
  // Painted whole each time, as the first frame of the screen is: what it costs to draw, not
  // what it costs to find that nothing changed.
  for (auto _ : state) drawer.drawDirectly(target->surface->surface(), session.engine());
}

void BM_DrawMenuFrame(benchmark::State& state) { drawMenu(state, false); }
void BM_DrawMenuWithAlertFrame(benchmark::State& state) { drawMenu(state, true); }
BENCHMARK(BM_DrawMenuFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMenuWithAlertFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
