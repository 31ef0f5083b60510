#include "desktop/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "desktop/ParticleSim.h"
#include "engine/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderers.h"

namespace desktop {

namespace {

constexpr float kBackdropSize = 2.f;  // world units: a shape this big is part of the stage

float outlinePixels(int height) { return std::max(1.5f, static_cast<float>(height) / 420.f); }

// Names compared by length first, with no count of their letters on every call.
using namespace std::string_view_literals;

// Only a box or a cylinder can be part of the stage, and none that the physics moves.
bool mayBeBackdrop(const engine::MeshRenderer& mesh) { return mesh.shape == "box"sv || mesh.shape == "cylinder"sv; }

// The object's scale in the world, multiplied up its parents as its world pose has it,
// without turning and moving the rest of the pose along.
glm::vec3 worldScale(const engine::SceneObject& object) {
  glm::vec3 scale = object.local.scale;
  for (const engine::SceneObject* p = object.parent(); p; p = p->parent()) scale = p->local.scale * scale;
  return scale;
}

bool isBackdrop(const engine::SceneObject& object, const engine::MeshRenderer& mesh, bool rigid) {
  if (!mayBeBackdrop(mesh) || rigid) return false;
  const glm::vec3 extent = mesh.size * worldScale(object);
  return std::max({extent.x, extent.y, extent.z}) >= kBackdropSize;
}

glm::vec4 colourOf(const engine::MeshRenderer& renderer) { return renderer.material ? renderer.material->color : glm::vec4(1.f); }

}  // namespace

SceneDrawer::~SceneDrawer() {
  cache_.releaseAll(keeper_);
  for (auto& kept : shadowsKept_)
    for (KeptShadow& shadow : kept) keeper_.release(shadow.store, shadow.shown);
  keeper_.release(loose_, keeper_.frame());
}

void SceneDrawer::beginFrame() {
  trianglesDrawn_ = remade_ = kept_ = 0;
  runs_.clear();
  ordered_.clear();
  looseRuns_.clear();
  keeper_.release(loose_, keeper_.frame());  // the last frame's list may still hold the old flakes
  keeper_.beginFrame();
  refillStore(loose_);
  cache_.beginFrame();
}

void SceneDrawer::draw(Rasteriser& raster, const engine::Engine& engine, DisplayList* list) {
  beginFrame();
  auto cameras = engine.findAll<engine::Camera>();
  std::erase_if(cameras, [](const engine::Camera* c) { return !c->enabled(); });
  const glm::vec4 background = cameras.empty() ? glm::vec4(0, 0, 0, 1) : cameras.front()->background;
  for (size_t i = 0; i < cameras.size(); ++i)
    collectView(CameraView::of(*cameras[i], raster.width(), raster.height()), static_cast<int>(i), engine);
  cache_.endFrame(&keeper_);
  if (list) list->hold(keeper_.holdFrame());
  bands_.paint(raster, ordered_, toPixelColour(background), list);
}

void SceneDrawer::drawCamera(Rasteriser& raster, const engine::Engine& engine, const engine::Camera& camera) {
  beginFrame();
  collectView(CameraView::of(camera, raster.width(), raster.height()), 0, engine);
  cache_.endFrame(&keeper_);
  bands_.paint(raster, ordered_, toPixelColour(camera.background));
}

void SceneDrawer::collectView(const CameraView& view, int camera, const engine::Engine& engine) {
  runs_.clear();
  backdrop_.clear();
  shadows_.clear();
  actors_.clear();
  grounds_.clear();
  casters_.clear();
  met_.clear();
  remakes_.clear();
  for (const auto& root : engine.roots()) collect(*root, view, camera);
  planShadows(view, camera);
  remakeAll(view);
  place();
  placeShadows(camera);
  order(backdrop_);
  order(shadows_);
  order(actors_);
}

void SceneDrawer::collect(const engine::SceneObject& object, const CameraView& view, int camera) {
  if (!object.activeSelf() || object.destroyed()) return;
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (auto* mesh = engine::SceneObject::as<const engine::MeshRenderer>(component.get()))
      emitMesh(object, *mesh, view, camera);
    else if (auto* effect = engine::SceneObject::as<const engine::ParticleEffect>(component.get()); effect && effect->isPlaying())
      emitParticles(*effect, view);
  }
  for (const auto& child : object.children()) collect(*child, view, camera);
}

void SceneDrawer::add(const TriangleRun& run, float depth, std::vector<Item>& into) {
  if (run.count == 0) return;
  runs_.push_back(&run);
  into.push_back({depth, static_cast<uint32_t>(runs_.size() - 1)});
}

// A shape drawn last frame whose renderer, object, parents and camera are all as they were
// then has the same key: only these decide it. Its level of detail too follows from them
// alone, so it holds with them.
bool SceneDrawer::stillHolds(const ShapeRuns& runs, const engine::SceneObject& object, const engine::MeshRenderer& renderer,
                             const CameraView& view) {
  if (!runs.made || runs.mesh == nullptr || !(runs.key.view == view) || runs.key.shape != renderer.shape ||
      runs.key.size != renderer.size || runs.key.colour != colourOf(renderer) || !runs.pose.holds(object))
    return false;
  return !mayBeBackdrop(renderer) || runs.rigid == (object.getComponent<engine::RigidBody>() != nullptr);
}

void SceneDrawer::meet(ShapeRuns& runs) {
  if (runs.ground) grounds_.push_back(*runs.ground);
  if (runs.caster) casters_.push_back(*runs.caster);
  met_.push_back({&runs, 0, 0.f});
  runs.shown = keeper_.frame();
}

void SceneDrawer::emitMesh(const engine::SceneObject& object, const engine::MeshRenderer& renderer, const CameraView& view,
                           int camera) {
  ShapeRuns& runs = cache_.at(renderer, camera);
  if (stillHolds(runs, object, renderer, view)) {
    ++kept_;
    meet(runs);
    return;
  }
  const bool sameShape = runs.mesh && runs.key.shape == renderer.shape && runs.key.size == renderer.size;
  const ShapeMesh& last = sameShape ? *runs.mesh : shapes_.get(renderer.shape, renderer.size, runs.key.detail);
  const glm::mat4 world = object.worldMatrix();
  const glm::vec3 centre = glm::vec3(world[3]);
  const float centreDepth = view.toView(centre).z;
  if (centreDepth < -glm::length(last.halfExtent) * 4.f - 1.f) return;  // well behind the eye
  const bool rigid = mayBeBackdrop(renderer) && object.getComponent<engine::RigidBody>();
  const bool backdrop = isBackdrop(object, renderer, rigid);
  // Every level has the same extent: only its triangles differ.
  const int detail = ShapeLibrary::detailShown(renderer.shape, last.halfExtent, world, view, centreDepth, backdrop);
  const ShapeMesh& mesh = detail == runs.key.detail ? last : shapes_.get(renderer.shape, renderer.size, detail);
  noteStage(runs, object, renderer, mesh, world, backdrop);
  runs.pose.take(object);
  runs.rigid = rigid;

  ShapeKey key{renderer.shape, renderer.size, world, colourOf(renderer), backdrop, view, detail};
  if (runs.made && runs.key == key) {
    ++kept_;
  } else {
    runs.mesh = &mesh;
    keeper_.release(runs.store, runs.shown);  // here, as the helpers that remake share no keeper
    size_t work = 0;
    for (const MeshPart& part : mesh.parts) work += part.vertices.size() + part.indices.size();
    remakes_.push_back({&runs, std::move(key), &mesh, centreDepth, work});
    ++remade_;
  }
  meet(runs);
}

// The shapes to make again are shared out in runs of about equal work, one to a thread, each
// with its own tools; a few go on the caller's thread alone, as waking the helpers costs more.
void SceneDrawer::remakeAll(const CameraView& view) {
  constexpr size_t kWorkForOneThread = 1000;
  constexpr size_t kWorkOfAShadow = 3 * KeptShadow::kSegments + KeptShadow::kSegments + 1;  // corners written, put on the screen
  size_t total = shadowJobs_.size() * kWorkOfAShadow;
  for (const Remake& job : remakes_) total += job.work;
  const size_t threads = total <= kWorkForOneThread ? 1 : static_cast<size_t>(bands_.crew().helpers()) + 1;
  while (makers_.size() < threads) makers_.push_back(std::make_unique<Maker>());
  const auto makeShadows = [this, &view, threads](size_t share) {
    for (size_t i = share; i < shadowJobs_.size(); i += threads) {
      const ShadowJob& job = shadowJobs_[i];
      job.shadow->make(job.caster, job.groundTop, job.strength, view);
    }
  };
  if (threads == 1) {
    for (Remake& job : remakes_) remake(job, view, *makers_.front());
    makeShadows(0);
    takeKeys();
    return;
  }
  std::vector<size_t> starts(threads + 1, remakes_.size());
  starts[0] = 0;
  size_t done = 0, next = 1;
  for (size_t i = 0; i < remakes_.size() && next < threads; ++i) {
    done += remakes_[i].work;
    if (done * threads >= total * next) starts[next++] = i + 1;
  }
  bands_.crew().run(static_cast<int>(threads), [&](int t) {
    const auto share = static_cast<size_t>(t);
    for (size_t i = starts[share]; i < starts[share + 1]; ++i) remake(remakes_[i], view, *makers_[share]);
    makeShadows(share);
  });
  takeKeys();
}

// On this thread, not the helpers': the next frame reads the keys here first.
void SceneDrawer::takeKeys() {
  for (Remake& job : remakes_) {
    job.runs->key = std::move(job.key);
    job.runs->made = true;
  }
}

void SceneDrawer::remake(Remake& job, const CameraView& view, Maker& maker) {
  ShapeRuns& runs = *job.runs;
  const ShapeMesh& mesh = *job.mesh;
  CornerStore& store = runs.refill();
  runs.made = false;  // until takeKeys: a remake cut short leaves nothing to keep
  const ShapeKey& key = job.key;  // the runs take it once every remake is done (takeKeys)
  const float outlineWidth =
      mesh.outlined ? outlinePixels(view.height) * view.unitsPerPixel(std::max(job.centreDepth, view.nearClip)) : 0.f;
  maker.parts.clear();
  runs.triangles = maker.projector.project(mesh, {key.world, key.colour, outlineWidth}, view, store, maker.parts);
  const uint64_t print = key.fingerprint();
  for (size_t i = 0; i < maker.parts.size(); ++i) {
    const ShapeProjector::Part& part = maker.parts[i];
    // A piece of a long shape (the ring) sorts by its far end, so what sits on it covers it.
    const float depth = key.backdrop || mesh.parts.size() > 1 ? part.farthest : job.centreDepth;
    runs.parts.push_back({TriangleRun::measure(runs.store, part.first, part.count, fingerprint::mix(print, i)), depth});
  }
}

// Everything met goes into its layer in the order it was met, so equal depths keep it.
void SceneDrawer::place() {
  for (const Met& met : met_) {
    if (!met.shape) {
      actors_.push_back({met.depth, met.run});
      continue;
    }
    trianglesDrawn_ += met.shape->triangles;
    for (const ShapeRuns::Part& part : met.shape->parts) {
      // A remade part was written on another core: both its lines are asked for at once, and
      // the list finds them here when it records the run.
      __builtin_prefetch(reinterpret_cast<const char*>(&part) + sizeof part - 1);
      add(part.run, part.depth, met.shape->key.backdrop ? backdrop_ : actors_);
    }
  }
}

// The stage's boxes catch the shadows of the round shapes above them.
void SceneDrawer::noteStage(ShapeRuns& runs, const engine::SceneObject& object, const engine::MeshRenderer& renderer,
                            const ShapeMesh& mesh, const glm::mat4& world, bool backdrop) {
  runs.ground.reset();
  runs.caster.reset();
  if (backdrop && renderer.shape == "box"sv) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner((i & 1 ? 1.f : -1.f) * mesh.halfExtent.x, (i & 2 ? 1.f : -1.f) * mesh.halfExtent.y,
                             (i & 4 ? 1.f : -1.f) * mesh.halfExtent.z);
      const glm::vec3 w = glm::vec3(world * glm::vec4(corner, 1.f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    runs.ground = ShadowGround{lo, hi};
  } else if (!backdrop && (renderer.shape == "capsule"sv || (renderer.shape == "sphere"sv && mesh.halfExtent.y >= 0.12f))) {
    const glm::vec3 scale = worldScale(object);
    runs.caster = ShadowCaster{glm::vec3(world[3]), std::min(mesh.halfExtent.x * scale.x, mesh.halfExtent.z * scale.z) * 1.15f};
  }
}

void SceneDrawer::emitLoose(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const CameraView& view) {
  trianglesDrawn_ += static_cast<size_t>(projectClipped(a, b, c, view, *loose_));
}

TriangleRun SceneDrawer::endLoose(uint32_t first) const { return TriangleRun::measure(loose_, first, beginLoose() - first); }

void SceneDrawer::emitParticles(const engine::ParticleEffect& effect, const CameraView& view) {
  const ParticleParams params{effect.count, effect.duration, effect.speed, effect.gravity, effect.seed};
  const float half = effect.size * 0.5f;
  for (const Particle& p : simulateParticles(params, effect.object().position(), effect.age())) {
    const glm::vec3 centre = view.toView(p.position);
    if (centre.z < view.nearClip) continue;
    // A flake in the screen plane: spinning, and narrowing as it flips over.
    const float flip = std::abs(std::cos(p.flip));
    const glm::vec3 along(std::cos(p.spin) * half, std::sin(p.spin) * half, 0.f);
    const glm::vec3 across(-std::sin(p.spin) * half * 0.6f * std::max(flip, 0.15f), std::cos(p.spin) * half * 0.6f * std::max(flip, 0.15f), 0.f);
    const glm::vec3 tint = glm::min(glm::vec3(effect.color) * p.brightness * (0.8f + 0.2f * flip), glm::vec3(1.f));
    const glm::vec4 colour(tint, effect.color.a * p.alpha);
    const uint32_t first = beginLoose();
    const ViewVertex q0{centre - along - across, colour}, q1{centre + along - across, colour},
        q2{centre + along + across, colour}, q3{centre - along + across, colour};
    emitLoose(q0, q1, q2, view);
    emitLoose(q0, q2, q3, view);
    const TriangleRun run = endLoose(first);
    if (run.count == 0) continue;
    runs_.push_back(&looseRuns_.emplace_back(run));
    met_.push_back({nullptr, static_cast<uint32_t>(runs_.size() - 1), centre.z});
  }
}

const ShadowGround* SceneDrawer::groundBelow(const ShadowCaster& caster) const {
  const ShadowGround* below = nullptr;
  for (const ShadowGround& g : grounds_)
    if (caster.position.x >= g.min.x && caster.position.x <= g.max.x && caster.position.z >= g.min.z &&
        caster.position.z <= g.max.z && g.max.y <= caster.position.y && (!below || g.max.y > below->max.y))
      below = &g;
  return below;
}

// Each shadow is kept, in the order the casters were met, while what decides it holds; those
// that must be made again are made with the shapes, on the helpers too.
void SceneDrawer::planShadows(const CameraView& view, int camera) {
  if (shadowsKept_.size() <= static_cast<size_t>(camera)) shadowsKept_.resize(static_cast<size_t>(camera) + 1);
  std::vector<KeptShadow>& kept = shadowsKept_[static_cast<size_t>(camera)];
  kept.reserve(casters_.size());  // the shadows are pointed at: they must not move while the frame is made
  shadowJobs_.clear();
  size_t drawn = 0;
  for (const ShadowCaster& caster : casters_) {
    const ShadowGround* below = groundBelow(caster);
    if (!below) continue;
    const float height = caster.position.y - below->max.y;
    const float strength = std::clamp(1.f - (height - caster.radius) / 1.2f, 0.f, 1.f);
    if (strength <= 0.f) continue;
    if (drawn == kept.size()) kept.emplace_back();
    KeptShadow& shadow = kept[drawn++];
    if (!shadow.holds(caster, below->max.y, view)) {
      keeper_.release(shadow.store, shadow.shown);
      shadowJobs_.push_back({&shadow, caster, below->max.y, strength});
    }
    shadow.shown = keeper_.frame();
  }
  for (size_t i = drawn; i < kept.size(); ++i) keeper_.release(kept[i].store, kept[i].shown);
  kept.resize(drawn);
}

void SceneDrawer::placeShadows(int camera) {
  for (const KeptShadow& shadow : shadowsKept_[static_cast<size_t>(camera)]) {
    trianglesDrawn_ += shadow.triangles;
    add(shadow.run, shadow.depth, shadows_);
  }
}

// Back to front, equal depths in the order they were met: each item sorts by one number, its
// depth's bits turned so that they count down as the depth grows, then its place in the list.
void SceneDrawer::order(std::vector<Item>& items) {
  sortKeys_.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    const float depth = items[i].depth == 0.f ? 0.f : items[i].depth;  // -0 and +0 are the same depth
    uint32_t bits;
    std::memcpy(&bits, &depth, sizeof bits);
    const uint32_t rising = bits & 0x80000000u ? ~bits : bits | 0x80000000u;
    sortKeys_.push_back(uint64_t{~rising} << 32 | i);
  }
  std::sort(sortKeys_.begin(), sortKeys_.end());
  for (const uint64_t key : sortKeys_) ordered_.push_back(runs_[items[static_cast<uint32_t>(key)].run]);
}

}  // namespace desktop
