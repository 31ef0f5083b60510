// Hostile data files are refused at a cost that stays small: a 10 000-deep nesting of
// children (before: about 1 GB and seconds, 20 000 deep crashed) and a chain of 3000 template
// copies (before: a crash) are refused at the limit; a file at the limits still loads.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/Error.h"
#include "engine/data/DataLimits.h"
#include "engine/data/Registry.h"
#include "engine/data/Resources.h"
#include "engine/Log.h"
#include "support/HostileData.h"
#include "support/TempResources.h"

namespace {

using testsupport::nestedChildren;

struct LoaderRig {
  testsupport::TempDir root{"wobblet-bench-data"};
  std::shared_ptr<engine::Registry> registry = [] {
    auto r = std::make_shared<engine::Registry>();
    engine::registerEngineTypes(*r);
    return r;
  }();
  engine::Log log;
  void write(const std::string& path, const std::string& text) const {
    const auto file = root.path() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // A fresh loader each time, so nothing comes from its cache.
  bool loads(const std::string& path) {
    engine::Resources resources(root.path(), *registry, log);
    try {
      resources.loadTemplateOrThrow(path);
      return true;
    } catch (const engine::LoadError&) {
      return false;
    }
  }
};

void BM_NestedChildren(benchmark::State& state) {
  LoaderRig rig;
  const int depth = static_cast<int>(state.range(0));
  rig.write("Deep", nestedChildren(depth));
  const bool expected = static_cast<size_t>(depth) * 2 < engine::DataLimits::kMaxJsonDepth;
  for (auto _ : state)
    if (rig.loads("Deep") != expected) state.SkipWithError("loaded when it should not, or the reverse");
  state.SetLabel(expected ? "loads" : "refused");
}
BENCHMARK(BM_NestedChildren)->Arg(31)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_TemplateChain(benchmark::State& state) {
  LoaderRig rig;
  const int length = static_cast<int>(state.range(0));
  for (int i = 1; i < length; ++i)
    rig.write("Chain" + std::to_string(i), R"({"children": [{"template": "Chain)" + std::to_string(i + 1) + R"("}]})");
  rig.write("Chain" + std::to_string(length), "{}");
  const bool expected = static_cast<size_t>(length) <= engine::DataLimits::kMaxTemplateNesting;
  for (auto _ : state)
    if (rig.loads("Chain1") != expected) state.SkipWithError("loaded when it should not, or the reverse");
  state.SetLabel(expected ? "loads" : "refused");
}
BENCHMARK(BM_TemplateChain)->Arg(16)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
