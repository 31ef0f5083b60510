// Painting one frame of the menu, alone and with an alert card over it, on the software
// surface at the phone's full 1080 x 1920: the screens a player sees between rounds.
#include <benchmark/benchmark.h>

#include "OffscreenTarget.h"
#include "desktop/FrameDrawer.h"
#include "flow/PWGameManager.h"
#include "session/GameSession.h"
#include "views/PWAlertView.h"

namespace {

bool runMenuUntil(game::GameSession& session, const std::function<bool()>& done) {
  for (int i = 0; i < 600 && !done(); ++i) session.frame(1.f / 60.f);
  return done();
}

// The menu of a later visit at rest: the launch, the boot's first round, then home, and a
// second for the launch logo and the menu's own fade to be over.
bool reachTheMenu(game::GameSession& session) {
  auto& e = session.engine();
  if (!session.launch()) return false;
  if (!runMenuUntil(session, [&] { return e.sceneName() == "PWCore" && e.find<game::PWGameManager>(); })) return false;
  session.frame(1.f / 60.f);
  e.find<game::PWGameManager>()->GoToHome();
  if (!runMenuUntil(session, [&] { return e.sceneName() == "PWMenu"; })) return false;
  for (int i = 0; i < 60; ++i) session.frame(1.f / 60.f);
  return true;
}

void drawMenu(benchmark::State& state, bool withAlert) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  testsupport::TempResources resources;
  auto target = benchtarget::openOffscreen(state, width, height);
  if (!target) return;
  game::GameSession session(benchtarget::screenSized(resources, width, height));
  if (!reachTheMenu(session)) {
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
