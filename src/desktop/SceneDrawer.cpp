#include "desktop/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "desktop/ParticleSim.h"
#include "engine/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderers.h"

namespace desktop {

namespace {

const glm::vec3 kLight = glm::normalize(glm::vec3(-0.45f, 0.85f, -0.35f));
constexpr float kBackdropSize = 2.f;  // world units: a shape this big is part of the stage

SDL_Color toColor(const glm::vec4& c) {
  auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

glm::vec3 outlineOf(const glm::vec3& base) { return glm::mix(base * 0.35f, glm::vec3(0.2f, 0.13f, 0.11f), 0.5f); }

float outlinePixels(int height) { return std::max(1.5f, static_cast<float>(height) / 420.f); }

bool isBackdrop(const engine::SceneObject& object, const engine::MeshRenderer& mesh) {
  if (mesh.shape != "box" && mesh.shape != "cylinder") return false;
  if (object.getComponent<engine::RigidBody>()) return false;
  const glm::vec3 extent = mesh.size * object.worldPose().scale;
  return std::max({extent.x, extent.y, extent.z}) >= kBackdropSize;
}

}  // namespace

glm::vec3 SceneDrawer::shade(const glm::vec3& base, const glm::vec3& n, const glm::vec3& toEye, Finish finish) {
  const float facing = glm::dot(n, kLight);
  if (finish == Finish::Flat) return glm::min(base * (0.76f + 0.27f * std::max(0.f, facing)), glm::vec3(1.f));
  const float wrap = 0.5f * facing + 0.5f;  // light wraps round: soft, never black
  const glm::vec3 halfway = glm::normalize(kLight + toEye);
  const float gloss = 0.28f * std::pow(std::max(0.f, glm::dot(n, halfway)), 28.f);
  const float rim = 0.10f * std::pow(1.f - std::max(0.f, glm::dot(n, toEye)), 3.f);
  return glm::min(base * (0.60f + 0.46f * wrap) + glm::vec3(gloss + rim), glm::vec3(1.f));
}

void SceneDrawer::draw(Rasteriser& raster, const engine::Engine& engine) {
  trianglesDrawn_ = 0;
  auto cameras = engine.findAll<engine::Camera>();
  std::erase_if(cameras, [](const engine::Camera* c) { return !c->enabled(); });
  const glm::vec4 background = cameras.empty() ? glm::vec4(0, 0, 0, 1) : cameras.front()->background;
  ordered_.clear();
  for (const engine::Camera* camera : cameras) collectView(CameraView::of(*camera, raster.width(), raster.height()), engine);
  bands_.paint(raster, ordered_, toColor(background));
}

void SceneDrawer::drawCamera(Rasteriser& raster, const engine::Engine& engine, const engine::Camera& camera) {
  trianglesDrawn_ = 0;
  ordered_.clear();
  collectView(CameraView::of(camera, raster.width(), raster.height()), engine);
  bands_.paint(raster, ordered_, toColor(camera.background));
}

void SceneDrawer::collectView(const CameraView& view, const engine::Engine& engine) {
  vertices_.clear();
  backdrop_.clear();
  shadows_.clear();
  actors_.clear();
  grounds_.clear();
  casters_.clear();
  for (const auto& root : engine.roots()) collect(*root, view);
  emitShadows(view);
  order(backdrop_);
  order(shadows_);
  order(actors_);
}

void SceneDrawer::collect(const engine::SceneObject& object, const CameraView& view) {
  if (!object.activeSelf() || object.destroyed()) return;
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (auto* mesh = dynamic_cast<const engine::MeshRenderer*>(component.get()))
      emitMesh(object, *mesh, view);
    else if (auto* effect = dynamic_cast<const engine::ParticleEffect*>(component.get()); effect && effect->isPlaying())
      emitParticles(*effect, view);
  }
  for (const auto& child : object.children()) collect(*child, view);
}

SceneDrawer::Item SceneDrawer::beginItem() const { return {0.f, static_cast<uint32_t>(vertices_.size()), 0}; }

void SceneDrawer::endItem(Item item, float depth, std::vector<Item>& into) {
  item.count = static_cast<uint32_t>(vertices_.size()) - item.first;
  item.depth = depth;
  if (item.count > 0) into.push_back(item);
}

void SceneDrawer::emitMesh(const engine::SceneObject& object, const engine::MeshRenderer& renderer,
                           const CameraView& view) {
  const ShapeMesh& mesh = shapes_.get(renderer.shape, renderer.size);
  const glm::mat4 world = object.worldMatrix();
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
  const glm::vec4 colour = renderer.material ? renderer.material->color : glm::vec4(1.f);
  const glm::vec3 base(colour);
  const bool backdrop = isBackdrop(object, renderer);
  const glm::vec3 centre = glm::vec3(world * glm::vec4(0, 0, 0, 1));
  const float centreDepth = view.toView(centre).z;
  if (centreDepth < -glm::length(mesh.halfExtent) * 4.f - 1.f) return;  // well behind the eye
  const float outlineWidth = mesh.outlined ? outlinePixels(view.height) * view.unitsPerPixel(std::max(centreDepth, view.nearClip)) : 0.f;

  if (backdrop && renderer.shape == "box") {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner((i & 1 ? 1.f : -1.f) * mesh.halfExtent.x, (i & 2 ? 1.f : -1.f) * mesh.halfExtent.y,
                             (i & 4 ? 1.f : -1.f) * mesh.halfExtent.z);
      const glm::vec3 w = glm::vec3(world * glm::vec4(corner, 1.f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    grounds_.push_back({lo, hi});
  } else if (!backdrop && (renderer.shape == "capsule" || (renderer.shape == "sphere" && mesh.halfExtent.y >= 0.12f))) {
    const glm::vec3 scale = object.worldPose().scale;
    casters_.push_back({centre, std::min(mesh.halfExtent.x * scale.x, mesh.halfExtent.z * scale.z) * 1.15f});
  }

  for (const MeshPart& part : mesh.parts) {
    worldPositions_.resize(part.vertices.size());
    worldNormals_.resize(part.vertices.size());
    shaded_.resize(part.vertices.size());
    outline_.resize(mesh.outlined ? part.vertices.size() : 0);
    float farthest = -1e9f;
    for (size_t i = 0; i < part.vertices.size(); ++i) {
      const glm::vec3 p = glm::vec3(world * glm::vec4(part.vertices[i].position, 1.f));
      const glm::vec3 n = glm::normalize(normalMatrix * part.vertices[i].normal);
      worldPositions_[i] = p;
      worldNormals_[i] = n;
      const glm::vec3 v = view.toView(p);
      farthest = std::max(farthest, v.z);
      shaded_[i] = {v, glm::vec4(shade(base, n, glm::normalize(view.eye - p), mesh.finish), colour.a)};
      if (mesh.outlined) outline_[i] = {view.toView(p + n * outlineWidth), glm::vec4(outlineOf(base), colour.a)};
    }
    project(shaded_, shadedPixels_, view);
    project(outline_, outlinePixels_, view);
    Item item = beginItem();
    // Facing is judged on the world triangle, its outward side told by the vertex normals;
    // the outline is the same surface pushed out along the normals, drawn first.
    auto triangles = [&](const std::vector<ViewVertex>& vs, const std::vector<RasterVertex>& pixels, float pushOut) {
      for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const uint16_t ia = part.indices[t], ib = part.indices[t + 1], ic = part.indices[t + 2];
        const glm::vec3 a = worldPositions_[ia] + worldNormals_[ia] * pushOut;
        const glm::vec3 b = worldPositions_[ib] + worldNormals_[ib] * pushOut;
        const glm::vec3 c = worldPositions_[ic] + worldNormals_[ic] * pushOut;
        glm::vec3 faceNormal = glm::cross(b - a, c - a);
        if (glm::dot(faceNormal, worldNormals_[ia] + worldNormals_[ib] + worldNormals_[ic]) < 0.f) faceNormal = -faceNormal;
        if (glm::dot(faceNormal, view.eye - a) <= 0.f) continue;
        if (std::min({vs[ia].view.z, vs[ib].view.z, vs[ic].view.z}) >= view.nearClip) {
          vertices_.insert(vertices_.end(), {pixels[ia], pixels[ib], pixels[ic]});
          ++trianglesDrawn_;
        } else {
          emitTriangle(vs[ia], vs[ib], vs[ic], view);
        }
      }
    };
    if (mesh.outlined) triangles(outline_, outlinePixels_, outlineWidth);
    triangles(shaded_, shadedPixels_, 0.f);
    // A piece of a long shape (the ring) sorts by its far end, so what sits on it covers it.
    const float depth = backdrop || mesh.parts.size() > 1 ? farthest : centreDepth;
    endItem(item, depth, backdrop ? backdrop_ : actors_);
  }
}

void SceneDrawer::project(const std::vector<ViewVertex>& vertices, std::vector<RasterVertex>& pixels, const CameraView& view) {
  pixels.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    if (vertices[i].view.z < view.nearClip) continue;  // its triangles are cut at the near plane first
    const glm::vec2 px = view.viewToPixel(vertices[i].view);
    pixels[i] = {px.x, px.y, toColor(vertices[i].colour)};
  }
}

void SceneDrawer::emitTriangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const CameraView& view) {
  // Clip against the near plane, then fan the (at most four) corners.
  ViewVertex in[3] = {a, b, c}, out[4];
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    const ViewVertex& p = in[i];
    const ViewVertex& q = in[(i + 1) % 3];
    const bool pIn = p.view.z >= view.nearClip, qIn = q.view.z >= view.nearClip;
    if (pIn) out[n++] = p;
    if (pIn != qIn) {
      const float t = (view.nearClip - p.view.z) / (q.view.z - p.view.z);
      out[n++] = {glm::mix(p.view, q.view, t), glm::mix(p.colour, q.colour, t)};
    }
  }
  if (n < 3) return;
  RasterVertex projected[4];
  for (int i = 0; i < n; ++i) {
    const glm::vec2 px = view.viewToPixel(out[i].view);
    projected[i] = {px.x, px.y, toColor(out[i].colour)};
  }
  for (int i = 1; i + 1 < n; ++i) {
    vertices_.push_back(projected[0]);
    vertices_.push_back(projected[i]);
    vertices_.push_back(projected[i + 1]);
    ++trianglesDrawn_;
  }
}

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
    Item item = beginItem();
    const ViewVertex q0{centre - along - across, colour}, q1{centre + along - across, colour},
        q2{centre + along + across, colour}, q3{centre - along + across, colour};
    emitTriangle(q0, q1, q2, view);
    emitTriangle(q0, q2, q3, view);
    endItem(item, centre.z, actors_);
  }
}

void SceneDrawer::emitShadows(const CameraView& view) {
  constexpr int segments = 16;
  for (const Caster& caster : casters_) {
    const Ground* below = nullptr;
    for (const Ground& g : grounds_)
      if (caster.position.x >= g.min.x && caster.position.x <= g.max.x && caster.position.z >= g.min.z &&
          caster.position.z <= g.max.z && g.max.y <= caster.position.y && (!below || g.max.y > below->max.y))
        below = &g;
    if (!below) continue;
    const float height = caster.position.y - below->max.y;
    const float strength = std::clamp(1.f - (height - caster.radius) / 1.2f, 0.f, 1.f);
    if (strength <= 0.f) continue;
    const glm::vec4 colour(0.15f, 0.1f, 0.2f, 0.22f * strength);
    const glm::vec3 middle(caster.position.x, below->max.y + 0.003f, caster.position.z);
    const float radius = caster.radius * (1.f + 0.25f * height);
    Item item = beginItem();
    const ViewVertex centre{view.toView(middle), colour};
    for (int i = 0; i < segments; ++i) {
      const float a0 = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / segments;
      const float a1 = 2.f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / segments;
      const ViewVertex p{view.toView(middle + radius * glm::vec3(std::cos(a0), 0.f, std::sin(a0))), colour};
      const ViewVertex q{view.toView(middle + radius * glm::vec3(std::cos(a1), 0.f, std::sin(a1))), colour};
      emitTriangle(centre, p, q, view);
    }
    endItem(item, view.toView(middle).z, shadows_);
  }
}

void SceneDrawer::order(std::vector<Item>& items) {
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  for (const Item& item : items)
    ordered_.insert(ordered_.end(), vertices_.begin() + item.first, vertices_.begin() + item.first + item.count);
}

}  // namespace desktop
