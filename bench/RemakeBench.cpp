// Making one busy round's moving shapes again on one thread: each orbiting bit, queue bit and
// part of the chicken projected into shaded triangles, its outline included, and measured as
// the scene's runs are. The poses are taken from a few consecutive frames of the round and
// gone through in turn, so no two remakes in a row see the same shape in the same place.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "desktop/CameraView.h"
#include "desktop/ShapeMesh.h"
#include "desktop/ShapeProjector.h"
#include "desktop/TriangleRun.h"
#include "engine/render/Renderers.h"
#include "engine/scene/SceneObject.h"
#include "OffscreenTarget.h"

namespace {

struct PlacedShape {
  const desktop::ShapeMesh* mesh;
  desktop::ShapeProjector::Placed placed;
};

// Every shape the round shows that is not part of the stage (the ones remade each frame).
void gatherMoving(const engine::SceneObject& object, const desktop::CameraView& view, desktop::ShapeLibrary& shapes,
                  std::vector<PlacedShape>& into) {
  if (!object.activeSelf() || object.destroyed()) return;
  if (auto* renderer = object.getComponent<engine::MeshRenderer>(); renderer && renderer->enabled() && renderer->shape != "box" &&
                                                                    renderer->shape != "ring" && renderer->shape != "cylinder") {
    const glm::mat4 world = object.worldMatrix();
    const float depth = std::max(view.toView(glm::vec3(world[3])).z, view.nearClip);
    // The level of detail the scene takes for the size the shape shows.
    const bool backdrop = false;  // the stage's shapes are left out above
    const int detail = desktop::ShapeLibrary::detailShown(renderer->shape, shapes.get(renderer->shape, renderer->size).halfExtent,
                                                          world, view, depth, backdrop);
    const desktop::ShapeMesh& mesh = shapes.get(renderer->shape, renderer->size, detail);
    const glm::vec4 colour = renderer->material ? renderer->material->color : glm::vec4(1.f);
    const float outline = mesh.outlined ? std::max(1.5f, static_cast<float>(view.height) / 420.f) * view.unitsPerPixel(depth) : 0.f;
    into.push_back({&mesh, {world, colour, outline}});
  }
  for (const auto& child : object.children()) gatherMoving(*child, view, shapes, into);
}

void BM_RemakeBusyRoundShapes(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  benchtarget::BusyRound round(width, height);
  const engine::Engine& engine = round.session->engine();
  const auto cameras = engine.findAll<engine::Camera>();
  if (cameras.empty()) {
    state.SkipWithError("the round has no camera");
    return;
  }
  desktop::ShapeLibrary shapes;
  constexpr int kFrames = 8;
  std::vector<std::vector<PlacedShape>> frames(kFrames);
  std::vector<desktop::CameraView> views;
  for (auto& frame : frames) {
    round.session->frame(1.f / 60.f);
    views.push_back(desktop::CameraView::of(*cameras.front(), width, height));
    for (const auto& root : engine.roots()) gatherMoving(*root, views.back(), shapes, frame);
  }
  // One store a shape, emptied and filled again as the scene's are while no list holds them.
  std::vector<std::shared_ptr<desktop::CornerStore>> stores;
  for (size_t i = 0; i < frames.front().size(); ++i) stores.push_back(std::make_shared<desktop::CornerStore>());
  desktop::ShapeProjector projector;
  std::vector<desktop::ShapeProjector::Part> parts;
  size_t next = 0, triangles = 0;
  for (auto _ : state) {
    const std::vector<PlacedShape>& frame = frames[next];
    for (size_t i = 0; i < frame.size() && i < stores.size(); ++i) {
      desktop::CornerStore& store = *stores[i];
      store.clear();
      parts.clear();
      triangles += projector.project(*frame[i].mesh, frame[i].placed, views[next], store, parts);
      for (const auto& part : parts) benchmark::DoNotOptimize(desktop::TriangleRun::measure(stores[i], part.first, part.count, 1));
    }
    next = (next + 1) % frames.size();
  }
  state.counters["shapes"] = static_cast<double>(frames.front().size());
  state.counters["triangles"] = static_cast<double>(triangles) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RemakeBusyRoundShapes)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

}  // namespace
