// The settings store on the start-up path: opened to play (checked, read, switched to
// write-ahead logging), read without writing as --print-settings does, and one round's save.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/store/Store.h"
#include "support/TempResources.h"

namespace {

// About what a player's store holds after some play: every launch key and a few more.
struct StoreBenchFolder {
  testsupport::TempDir dir{"wobblet-bench-store"};
  std::filesystem::path file = dir.path() / "settings.db";
  StoreBenchFolder() {
    auto store = engine::Store::open(file, nullptr);
    for (int i = 0; i < 40; ++i) store->setText("text" + std::to_string(i), std::string(40, 'a' + i % 26));
    for (int i = 0; i < 20; ++i) store->setInt("number" + std::to_string(i), i * 1000);
    store->save();
  }
};

void BM_StoreOpenToPlay(benchmark::State& state) {
  StoreBenchFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(engine::Store::open(folder.file, nullptr));
}
BENCHMARK(BM_StoreOpenToPlay)->Unit(benchmark::kMicrosecond);

void BM_StoreReadWithoutWriting(benchmark::State& state) {
  StoreBenchFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(engine::Store::openReadOnly(folder.file, nullptr));
}
BENCHMARK(BM_StoreReadWithoutWriting)->Unit(benchmark::kMicrosecond);

// A round's end writes its counters and result: a handful of keys in one transaction.
void BM_StoreSaveAfterARound(benchmark::State& state) {
  StoreBenchFolder folder;
  auto store = engine::Store::open(folder.file, nullptr);
  int round = 0;
  for (auto _ : state) {
    ++round;
    store->setInt("score", round);
    store->setInt("egg_counter", round * 3);
    store->setInt("failCounter", 0);
    store->setText("lastlevelresult", "pass");
    benchmark::DoNotOptimize(store->save());
  }
}
BENCHMARK(BM_StoreSaveAfterARound)->Unit(benchmark::kMicrosecond);

}  // namespace
