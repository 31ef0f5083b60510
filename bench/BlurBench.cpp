// The backdrop blur behind the settings view and the level wheel: the blur alone on a full
// window, and a whole menu frame with the wheel open over it.
#include <benchmark/benchmark.h>

#include "desktop/FrameDrawer.h"
#include "desktop/WorkCrew.h"
#include "engine/Engine.h"
#include "engine/ui/BackdropBlur.h"
#include "session/GameSession.h"
#include "OffscreenTarget.h"
#include "support/TempResources.h"

namespace {

void BM_BlurArea(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int radius = static_cast<int>(state.range(2));
  auto target = benchtarget::openOffscreen(state, width, height);
  if (!target) return;
  desktop::Rasteriser raster(target->surface->surface());
  raster.clear({200, 180, 160, 255});
  raster.fillRect({0, 0, static_cast<float>(width) / 2, static_cast<float>(height) / 2}, {20, 40, 60, 255});
  for (auto _ : state) raster.blurArea({0, 0, width, height}, radius);
}
BENCHMARK(BM_BlurArea)->Args({540, 960, 10})->Args({1080, 1920, 20})->Unit(benchmark::kMillisecond);

// Menu frames with the level wheel open and its backdrop at full strength.
void BM_MenuFrameWithWheel(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  testsupport::TempResources resources;
  auto target = benchtarget::openOffscreen(state, width, height);
  if (!target) return;
  game::GameSession session(benchtarget::screenSized(resources, width, height));
  session.engine().loadSceneNow("PWMenu");
  session.engine().instantiate("PW/PWPrefabs/PWScrollViewCanvas");
  for (int i = 0; i < 5; ++i) session.frame(1.f / 60.f);
  for (auto* blur : session.engine().findAll<engine::BackdropBlur>()) blur->strength = state.range(2) ? 40.f : 0.f;
  desktop::FrameDrawer drawer(resources.root(), desktop::WorkCrew::helpersForThisMachine());
  // The same frame each time, painted whole: the cost of the blur over a changing menu.
  drawer.repaintEverything(true);
  for (auto _ : state) drawer.draw(target->surface->surface(), session.engine());
}
BENCHMARK(BM_MenuFrameWithWheel)->Args({540, 960, 1})->Args({540, 960, 0})->Args({1080, 1920, 1})->Unit(benchmark::kMillisecond);

}  // namespace
