#include "desktop/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "desktop/CameraView.h"

namespace desktop {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void finishPart(MeshPart& part) {
  glm::vec3 sum(0.f);
  for (const MeshVertex& v : part.vertices) sum += v.position;
  if (!part.vertices.empty()) part.centre = sum / static_cast<float>(part.vertices.size());
  part.windings.clear();
  for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
    const MeshVertex &a = part.vertices[part.indices[t]], &b = part.vertices[part.indices[t + 1]],
                     &c = part.vertices[part.indices[t + 2]];
    const float outward = glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal + b.normal + c.normal);
    part.windings.push_back(outward < 0.f ? -1 : 1);
  }
  if (part.convexity == Convexity::None) return;
  // Corners in one place with one normal land on one pixel: one of them is enough. Corners
  // no triangle uses are left out.
  std::vector<bool> used(part.vertices.size(), false);
  for (uint16_t i : part.indices) used[i] = true;
  for (size_t i = 0; i < part.vertices.size(); ++i) {
    const MeshVertex& v = part.vertices[i];
    if (!used[i]) continue;
    const bool seen = std::any_of(part.distinct.begin(), part.distinct.end(), [&](uint16_t k) {
      return part.vertices[k].position == v.position && part.vertices[k].normal == v.normal;
    });
    if (!seen) part.distinct.push_back(static_cast<uint16_t>(i));
  }
}

// A closed surface of revolution about the local axis `axis` (0 x, 1 y, 2 z): profile(t)
// gives the radius scale at t in [-1, 1] along the axis.
template <class Profile>
MeshPart revolve(const glm::vec3& halfSize, int axis, int around, int along, Profile profile) {
  MeshPart part;
  const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
  for (int j = 0; j <= along; ++j) {
    const float theta = kPi * static_cast<float>(j) / static_cast<float>(along);  // 0 at +axis pole
    const float t = std::cos(theta);
    const float r = profile(t) * std::sin(theta);
    // A pole is one corner: its copies round the axis would all be projected and shaded alike.
    const int corners = j == 0 || j == along ? 1 : around;
    for (int i = 0; i < corners; ++i) {
      const float phi = 2.f * kPi * static_cast<float>(i) / static_cast<float>(around);
      glm::vec3 unit(0.f);
      unit[axis] = t;
      unit[a1] = r * std::cos(phi);
      unit[a2] = r * std::sin(phi);
      const glm::vec3 p = unit * halfSize;
      // The normal of the ellipsoid through the same point: close enough for a slight taper.
      glm::vec3 n = p / (halfSize * halfSize);
      part.vertices.push_back({p, glm::normalize(n)});
    }
  }
  // Ring j's corner i; the poles have the one.
  auto corner = [&](int j, int i) {
    if (j == 0) return uint16_t{0};
    if (j == along) return static_cast<uint16_t>(1 + (along - 1) * around);
    return static_cast<uint16_t>(1 + (j - 1) * around + i % around);
  };
  for (int j = 0; j < along; ++j)
    for (int i = 0; i < around; ++i) {
      const uint16_t a = corner(j, i), b = corner(j, i + 1), c = corner(j + 1, i), d = corner(j + 1, i + 1);
      if (j > 0) part.indices.insert(part.indices.end(), {a, c, b});
      if (j + 1 < along) part.indices.insert(part.indices.end(), {b, c, d});
    }
  part.convexity = Convexity::Solid;  // for a profile that never bulges inwards, as the egg's and the ball's
  finishPart(part);
  return part;
}

// Each level takes shapes down to the radius where its silhouette strays about a pixel from
// the true curve at worst, seen from any side: where a shape changes level, its outline moves
// by no more than that. An egg cut 12 x 8 strays 0.03 pixels per pixel of its longest radius,
// 10 x 7 0.041 and 8 x 6 0.062; a ball, rounder across, 0.07 at 10 x 7, 0.1 at 8 x 6 and 0.18
// at 6 x 4. The finest cuts are the ones the shapes always had.
constexpr RoundDetail kEggDetail{{{12, 8, 24.f}, {10, 7, 16.f}, {8, 6, 0.f}}};
constexpr RoundDetail kBallDetail{{{10, 7, 10.f}, {8, 6, 5.5f}, {6, 4, 0.f}}};

int longestAxis(const glm::vec3& s) { return s.z >= s.x && s.z >= s.y ? 2 : (s.y >= s.x ? 1 : 0); }

void quad(MeshPart& part, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  const auto base = static_cast<uint16_t>(part.vertices.size());
  for (const glm::vec3& p : {a, b, c, d}) part.vertices.push_back({p, n});
  part.indices.insert(part.indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                           static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

}  // namespace

int RoundDetail::levelFor(float pixels) const {
  int level = 0;
  while (level + 1 < kLevels && !(pixels >= cuts[level].fromRadius)) ++level;
  return level;
}

const RoundDetail::Cut& RoundDetail::at(int level) const { return cuts[std::clamp(level, 0, kLevels - 1)]; }

const RoundDetail& RoundDetail::egg() { return kEggDetail; }
const RoundDetail& RoundDetail::ball() { return kBallDetail; }

const RoundDetail* RoundDetail::of(const std::string& shape) {
  if (shape == "capsule") return &kEggDetail;
  if (shape == "sphere") return &kBallDetail;
  return nullptr;
}

const ShapeMesh& ShapeLibrary::get(const std::string& shape, const glm::vec3& size, int detail) {
  // One mesh serves every level of a shape without levels, and any past the last; a box has
  // two, face by face and whole.
  const bool aBox = shape != "capsule" && shape != "sphere" && shape != "cylinder" && shape != "ring";
  if (RoundDetail::of(shape)) detail = std::clamp(detail, 0, RoundDetail::kLevels - 1);
  else if (!aBox || detail != kWholeBox) detail = 0;
  auto key = std::make_tuple(shape, size.x, size.y, size.z, detail);
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return *it->second;
  ShapeMesh mesh;
  if (shape == "capsule") mesh = egg(size, detail);
  else if (shape == "sphere") mesh = ellipsoid(size, detail);
  else if (shape == "cylinder") mesh = cylinder(size);
  else if (shape == "ring") mesh = ring(size);
  else mesh = box(size, detail == kWholeBox);
  return *meshes_.emplace(key, std::make_unique<ShapeMesh>(std::move(mesh))).first->second;
}

int ShapeLibrary::detailShown(const std::string& shape, const glm::vec3& halfExtent, const glm::mat4& world, const CameraView& view,
                              float depth, bool backdrop) {
  const RoundDetail* levels = RoundDetail::of(shape);
  if (!levels) return backdrop ? 0 : kWholeBox;  // taken as 0 by every shape but a box
  const float radius = std::max({glm::length(glm::vec3(world[0])) * halfExtent.x, glm::length(glm::vec3(world[1])) * halfExtent.y,
                                 glm::length(glm::vec3(world[2])) * halfExtent.z});
  return levels->levelFor(radius * view.pixelsPerUnit() / std::max(depth, view.nearClip));
}

ShapeMesh ShapeLibrary::egg(const glm::vec3& size, int detail) {
  ShapeMesh mesh;
  mesh.halfExtent = size * 0.5f;
  const RoundDetail::Cut& cut = kEggDetail.at(detail);
  // Narrower towards the +axis end, the way an egg stands with its broad end down.
  mesh.parts.push_back(
      revolve(size * 0.5f, longestAxis(size), cut.around, cut.along, [](float t) { return (1.f - 0.12f * t) / 1.01f; }));
  return mesh;
}

ShapeMesh ShapeLibrary::ellipsoid(const glm::vec3& size, int detail) {
  ShapeMesh mesh;
  mesh.halfExtent = size * 0.5f;
  const RoundDetail::Cut& cut = kBallDetail.at(detail);
  mesh.parts.push_back(revolve(size * 0.5f, 1, cut.around, cut.along, [](float) { return 1.f; }));
  return mesh;
}

ShapeMesh ShapeLibrary::box(const glm::vec3& size, bool whole) {
  ShapeMesh mesh;
  mesh.finish = Finish::Flat;
  mesh.outlined = false;
  const glm::vec3 h = size * 0.5f;
  mesh.halfExtent = h;
  MeshPart faces;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.f, 1.f}) {
      const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
      glm::vec3 n(0.f), u(0.f), v(0.f), c(0.f);
      n[axis] = sign;
      c[axis] = sign * h[axis];
      u[a1] = h[a1];
      v[a2] = h[a2];
      if (whole) {
        quad(faces, c - u - v, c + u - v, c + u + v, c - u + v, n);
        continue;
      }
      MeshPart part;
      quad(part, c - u - v, c + u - v, c + u + v, c - u + v, n);
      finishPart(part);
      mesh.parts.push_back(std::move(part));
    }
  if (whole) {
    finishPart(faces);
    mesh.parts.push_back(std::move(faces));
  }
  return mesh;
}

ShapeMesh ShapeLibrary::cylinder(const glm::vec3& size) {
  ShapeMesh mesh;
  mesh.finish = Finish::Flat;
  const glm::vec3 h = size * 0.5f;
  mesh.halfExtent = h;
  constexpr int around = 20;
  MeshPart side, top, bottom;
  for (int i = 0; i <= around; ++i) {
    const float phi = 2.f * kPi * static_cast<float>(i) / around;
    const glm::vec3 n(std::cos(phi), 0.f, std::sin(phi));
    side.vertices.push_back({{n.x * h.x, -h.y, n.z * h.z}, n});
    side.vertices.push_back({{n.x * h.x, h.y, n.z * h.z}, n});
    top.vertices.push_back({{n.x * h.x, h.y, n.z * h.z}, {0, 1, 0}});
    bottom.vertices.push_back({{n.x * h.x, -h.y, n.z * h.z}, {0, -1, 0}});
  }
  for (int i = 0; i < around; ++i) {
    const auto a = static_cast<uint16_t>(2 * i);
    side.indices.insert(side.indices.end(), {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 2),
                                             static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 3),
                                             static_cast<uint16_t>(a + 2)});
  }
  for (MeshPart* cap : {&top, &bottom})
    for (int i = 1; i + 1 < around; ++i)
      cap->indices.insert(cap->indices.end(), {0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)});
  top.convexity = bottom.convexity = Convexity::Flat;
  for (MeshPart* p : {&side, &top, &bottom}) {
    finishPart(*p);
    mesh.parts.push_back(std::move(*p));
  }
  return mesh;
}

ShapeMesh ShapeLibrary::ring(const glm::vec3& size) {
  // A hoop in the local xz plane through the orbit: size.x and size.z are its radii, size.y
  // the radius of its tube.
  ShapeMesh mesh;
  mesh.outlined = false;  // an outline per piece would show as seams between the pieces
  mesh.halfExtent = {size.x, size.y, size.z};
  constexpr int pieces = 40, tube = 6;
  const float tubeRadius = size.y;
  for (int k = 0; k < pieces; ++k) {
    MeshPart part;
    for (int s = 0; s <= 1; ++s) {
      const float phi = 2.f * kPi * static_cast<float>(k + s) / pieces;
      const glm::vec3 out(std::cos(phi), 0.f, std::sin(phi));
      const glm::vec3 centre(out.x * size.x, 0.f, out.z * size.z);
      for (int i = 0; i < tube; ++i) {
        const float psi = 2.f * kPi * static_cast<float>(i) / tube;
        const glm::vec3 n = out * std::cos(psi) + glm::vec3(0, 1, 0) * std::sin(psi);
        part.vertices.push_back({centre + n * tubeRadius, n});
      }
    }
    for (int i = 0; i < tube; ++i) {
      const auto a = static_cast<uint16_t>(i), b = static_cast<uint16_t>((i + 1) % tube);
      part.indices.insert(part.indices.end(), {a, static_cast<uint16_t>(a + tube), b, b,
                                               static_cast<uint16_t>(a + tube), static_cast<uint16_t>(b + tube)});
    }
    finishPart(part);
    mesh.parts.push_back(std::move(part));
  }
  return mesh;
}

}  // namespace desktop
