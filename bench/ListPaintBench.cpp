// The painting half of a busy-round frame on its own: a frame's display list is recorded and
// its changed tiles found once, outside the timing; then the changed tiles are painted over and
// over. Beside it, a field of the small shaded triangles a round is made of, filled straight
// onto the surface: what one triangle's set-up costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BusyRing.h"
#include "OffscreenTarget.h"
#include "desktop/CanvasDrawer.h"
#include "desktop/DirtyTiles.h"
#include "desktop/DisplayList.h"
#include "desktop/ListPainter.h"
#include "desktop/Rasteriser.h"
#include "desktop/SceneDrawer.h"
#include "desktop/WorkCrew.h"
#include "session/GameSession.h"

namespace listpaintbench {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct RecordedFrames {
  desktop::SceneDrawer scene{0};
  desktop::CanvasDrawer canvases;
  explicit RecordedFrames(const std::filesystem::path& root) : canvases(root) {}
  void record(SDL_Surface* target, const engine::Engine& engine, desktop::DisplayList& into) {
    into.begin(target->w, target->h);
    desktop::Rasteriser recorder(target, into);
    scene.draw(recorder, engine, &into);  // each shape one command, as the game records it
    canvases.draw(recorder, engine);
  }
};

void BM_PaintChangedTiles(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  auto target = benchtarget::openOffscreen(state, width, height);
  if (!target) return;
  benchtarget::BusyRound round(width, height);
  game::GameSession& session = *round.session;
  RecordedFrames frames(round.resources.root());
  desktop::DisplayList last, list;
  desktop::DirtyTiles tiles;
  frames.record(target->surface->surface(), session.engine(), last);
  tiles.update(last, true);
  session.frame(kFrame);
  frames.record(target->surface->surface(), session.engine(), list);
  tiles.update(list, false);
  // The third argument: helper threads beside the caller, or -1 for as many as the game takes.
  const int helpers = state.range(2) < 0 ? desktop::WorkCrew::helpersForThisMachine() : static_cast<int>(state.range(2));
  desktop::ListPainter painter(helpers);
  for (auto _ : state) {
    desktop::Rasteriser raster(target->surface->surface());
    painter.paint(raster, list, tiles);
  }
  state.counters["changed_%"] = 100.0 * tiles.changedTiles() / std::max(1, tiles.columns() * tiles.rows());
  state.counters["commands"] = static_cast<double>(list.commands().size());
  state.counters["painted_px"] = static_cast<double>(painter.pixelsPainted());
}
BENCHMARK(BM_PaintChangedTiles)
    ->Args({1080, 1920, -1})
    ->Args({540, 960, -1})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A run of a round's frames recorded one after another, then their changed tiles found and
// painted in order, over and over: each frame's changes are against the frame before it, as in
// the game, and the finding of them is timed with the painting. The run starts
// again from a whole repaint, outside the timing. Level 1 waiting for its tap (0), or the busy
// ring (1), or the menu (2); then the helper threads beside the caller, or -1 for as many as the game takes.
void BM_PaintFrameRun(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  auto target = benchtarget::openOffscreen(state, width, height);
  if (!target) return;
  benchtarget::BusyRound round(width, height);
  std::unique_ptr<game::GameSession> menu;
  if (state.range(2) == 2) {
    menu = std::make_unique<game::GameSession>(benchtarget::screenSized(round.resources, width, height));
    if (!benchtarget::reachTheMenu(*menu, 60)) {
      state.SkipWithError("the menu was not reached");
      return;
    }
  }
  game::GameSession& session = menu ? *menu : *round.session;
  if (state.range(2) == 0) {
    session.startRound(1);
    for (int i = 0; i < 10; ++i) session.frame(kFrame);
  }
  RecordedFrames frames(round.resources.root());
  constexpr int kRun = 24;
  std::vector<std::unique_ptr<desktop::DisplayList>> lists;
  for (int i = 0; i < kRun; ++i) {
    lists.push_back(std::make_unique<desktop::DisplayList>());
    frames.record(target->surface->surface(), session.engine(), *lists.back());
    session.frame(kFrame);
  }
  desktop::DirtyTiles tiles;
  desktop::ListPainter painter(state.range(3) < 0 ? desktop::WorkCrew::helpersForThisMachine() : static_cast<int>(state.range(3)));
  auto paintFrame = [&](int i, bool everything) {
    tiles.update(*lists[static_cast<size_t>(i)], everything);
    desktop::Rasteriser raster(target->surface->surface());
    painter.paint(raster, *lists[static_cast<size_t>(i)], tiles);
  };
  int next = kRun;
  int64_t painted = 0, paintedFrames = 0;
  for (auto _ : state) {
    if (next == kRun) {
      state.PauseTiming();
      paintFrame(0, true);
      next = 1;
      state.ResumeTiming();
    }
    paintFrame(next++, false);
    painted += painter.pixelsPainted();
    ++paintedFrames;
  }
  state.counters["painted_px"] = static_cast<double>(painted) / static_cast<double>(std::max<int64_t>(1, paintedFrames));
}
BENCHMARK(BM_PaintFrameRun)
    ->Args({1080, 1920, 0, -1})
    ->Args({1080, 1920, 1, -1})
    ->Args({540, 960, 1, -1})
    ->Args({1080, 1920, 0, 0})
    ->Args({1080, 1920, 1, 0})
    ->Args({1080, 1920, 2, 0})->Unit(benchmark::kMicrosecond)->UseRealTime();

// Triangles a few pixels across, each corner its own colour, at every offset from the pixel
// grid, as a ring's facets come out at a phone's size.
std::vector<desktop::RasterVertex> smallTriangles(float size, int across, int down) {
  std::vector<desktop::RasterVertex> corners;
  for (int j = 0; j < down; ++j)
    for (int i = 0; i < across; ++i) {
      const float x = static_cast<float>(i) * size * 1.37f + 0.13f * static_cast<float>(j % 7);
      const float y = static_cast<float>(j) * size * 1.21f + 0.29f * static_cast<float>(i % 5);
      const Uint8 shade = static_cast<Uint8>((i * 7 + j * 13) & 0xFF);
      corners.push_back({x, y, {shade, 90, 200, 255}});
      corners.push_back({x + size, y + 0.4f * size, {static_cast<Uint8>(shade / 2), 120, 180, 255}});
      corners.push_back({x + 0.3f * size, y + size, {shade, 60, static_cast<Uint8>(255 - shade), 255}});
    }
  return corners;
}

void BM_FillSmallTriangles(benchmark::State& state) {
  const float size = static_cast<float>(state.range(0));
  auto target = benchtarget::openOffscreen(state, 1080, 1920);
  if (!target) return;
  const int across = static_cast<int>(1000.f / (size * 1.37f)), down = static_cast<int>(1800.f / (size * 1.21f));
  const auto corners = smallTriangles(size, std::min(across, 100), std::min(down, 100));
  for (auto _ : state) {
    desktop::Rasteriser raster(target->surface->surface());
    for (size_t t = 0; t + 2 < corners.size(); t += 3) raster.fillTriangle(corners[t], corners[t + 1], corners[t + 2]);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(corners.size() / 3));
}
BENCHMARK(BM_FillSmallTriangles)->Arg(2)->Arg(5)->Arg(12)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace listpaintbench
