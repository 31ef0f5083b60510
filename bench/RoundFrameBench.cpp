// One frame of a round (start of frame, physics, every component's update, routines) with
// 30 bits orbiting the ring.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/GameSession.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"
#include "support/TempResources.h"

namespace {

nlohmann::json ringOfBits(int count, float radius) {
  nlohmann::json children = nlohmann::json::array();
  children.push_back({{"id", "centre"}, {"tag", "CircCentreRef"}, {"position", {0, 2.25, 0}}});
  children.push_back({{"id", "queueStart"}, {"position", {0, 2.25, -radius - 0.5f}}});
  children.push_back({{"name", "Bits"}, {"tag", "Bits"}});
  for (int i = 0; i < count; ++i) {
    const float angle = 360.f * static_cast<float>(i) / static_cast<float>(count);
    const float a = angle * 3.14159265f / 180.f;
    children.push_back({{"template", "PW/PWCore/Bit_Fab"},
                        {"position", {-std::sin(a) * radius, 2.25, -std::cos(a) * radius}},
                        {"rotation", {-90, angle, 0}},
                        {"set",
                         {{"RotateAroundCirc",
                           {{"RotateEnabled", true}, {"axis", {0, 1, 0}}, {"radius", radius}, {"rotationSpeed", 60}}}}}});
  }
  // One bit stays waiting, so the round neither passes nor fails while it is measured.
  return {{"components",
           {{{"type", "BitHelper"},
             {"bitsInQueue", 1},
             {"bitRadius", radius},
             {"bitSpinSpeed", 60},
             {"queueStartObj", {{"ref", "queueStart"}}},
             {"target", {{"ref", "centre"}}}}}},
          {"children", children}};
}

void BM_RoundFrameWith30OrbitingBits(benchmark::State& state) {
  testsupport::TempResources resources;
  resources.writeJson("PW/PWPrefabs/Levels/PWBITSL900", ringOfBits(30, 1.6f));
  game::SessionOptions options;
  options.resources = resources.root();
  game::GameSession session(options);
  session.startRound(900);
  const float dt = 1.f / static_cast<float>(state.range(0));
  for (int i = 0; i < 10; ++i) session.frame(dt);
  auto round = session.engine().find<game::BitHelper>();
  for (auto _ : state) session.frame(dt);
  if (!round || round->PWGameManagerObj->GameOver) state.SkipWithError("the round ended while it was measured");
}
BENCHMARK(BM_RoundFrameWith30OrbitingBits)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
