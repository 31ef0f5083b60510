#include "desktop/ShapeProjector.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

const glm::vec3 kLight = glm::normalize(glm::vec3(-0.45f, 0.85f, -0.35f));

glm::vec3 outlineOf(const glm::vec3& base) { return glm::mix(base * 0.35f, glm::vec3(0.2f, 0.13f, 0.11f), 0.5f); }

}  // namespace

glm::vec3 ShapeProjector::shade(const glm::vec3& base, const glm::vec3& n, const glm::vec3& toEye, Finish finish) {
  return shadeLit(base, n, toEye, kLight, finish);
}

glm::vec3 ShapeProjector::shadeLit(const glm::vec3& base, const glm::vec3& n, const glm::vec3& toEye, const glm::vec3& light,
                                   Finish finish) {
  const float facing = glm::dot(n, light);
  if (finish == Finish::Flat) return glm::min(base * (0.76f + 0.27f * std::max(0.f, facing)), glm::vec3(1.f));
  const float wrap = 0.5f * facing + 0.5f;  // light wraps round: soft, never black
  const glm::vec3 halfway = glm::normalize(light + toEye);
  // Whole powers by multiplying: the same values as pow, without its cost on every corner.
  const float h = std::max(0.f, glm::dot(n, halfway));
  const float h4 = (h * h) * (h * h), h8 = h4 * h4, h16 = h8 * h8;
  const float gloss = 0.28f * (h16 * h8 * h4);
  const float edge = 1.f - std::max(0.f, glm::dot(n, toEye));
  const float rim = 0.10f * (edge * edge * edge);
  return glm::min(base * (0.60f + 0.46f * wrap) + glm::vec3(gloss + rim), glm::vec3(1.f));
}

int projectClipped(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const CameraView& view, CornerStore& out) {
  if (std::min({a.view.z, b.view.z, c.view.z}) >= view.nearClip) {  // wholly in front: nothing to cut
    for (const ViewVertex* v : {&a, &b, &c}) {
      const glm::vec2 px = view.viewToPixel(v->view);
      out.push_back({px.x, px.y, toPixelColour(v->colour)});
    }
    return 1;
  }
  // Clip against the near plane, then fan the (at most four) corners.
  ViewVertex in[3] = {a, b, c}, kept[4];
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    const ViewVertex& p = in[i];
    const ViewVertex& q = in[(i + 1) % 3];
    const bool pIn = p.view.z >= view.nearClip, qIn = q.view.z >= view.nearClip;
    if (pIn) kept[n++] = p;
    if (pIn != qIn) {
      const float t = (view.nearClip - p.view.z) / (q.view.z - p.view.z);
      kept[n++] = {glm::mix(p.view, q.view, t), glm::mix(p.colour, q.colour, t)};
    }
  }
  if (n < 3) return 0;
  RasterVertex projected[4];
  for (int i = 0; i < n; ++i) {
    const glm::vec2 px = view.viewToPixel(kept[i].view);
    projected[i] = {px.x, px.y, toPixelColour(kept[i].colour)};
  }
  for (int i = 1; i + 1 < n; ++i) out.insert(out.end(), {projected[0], projected[i], projected[i + 1]});
  return n - 2;
}

size_t ShapeProjector::project(const ShapeMesh& mesh, const Placed& placed, const CameraView& view, CornerStore& out,
                               std::vector<Part>& parts) {
  // Everything happens in the camera's space: the eye at the origin, the light turned with it.
  Lighting lit;
  lit.toView = view.worldToView() * placed.world;
  lit.normals = glm::mat3(view.worldToView()) * glm::transpose(glm::inverse(glm::mat3(placed.world)));
  lit.light = view.directionToView(kLight);
  lit.base = glm::vec3(placed.colour);
  lit.alpha = placed.colour.a;
  lit.outlineColour = glm::vec4(outlineOf(lit.base), placed.colour.a);
  lit.outline = toPixelColour(lit.outlineColour);
  lit.mirror = glm::determinant(glm::mat3(lit.toView)) < 0.f ? -1.f : 1.f;
  size_t triangles = 0;
  for (const MeshPart& part : mesh.parts) {
    const auto first = static_cast<uint32_t>(out.size());
    float farthest = -1e9f;
    uint32_t outlineCorners = 0;
    triangles += projectPart(part, mesh, placed, lit, view, out, farthest, outlineCorners);
    parts.push_back({first, static_cast<uint32_t>(out.size()) - first, outlineCorners, farthest});
  }
  return triangles;
}

size_t ShapeProjector::projectPart(const MeshPart& part, const ShapeMesh& mesh, const Placed& placed, const Lighting& lit,
                                   const CameraView& view, CornerStore& out, float& farthest, uint32_t& outlineCorners) {
  const size_t count = part.vertices.size();
  normals_.resize(count);
  shaded_.resize(count);
  outline_.resize(mesh.outlined ? count : 0);
  shadedPixels_.resize(count);
  outlinePixels_.resize(mesh.outlined ? count : 0);
  const float perUnit = view.pixelsPerUnit();
  const glm::vec2 middle(0.5f * static_cast<float>(view.width), 0.5f * static_cast<float>(view.height));
  auto pixel = [&](const glm::vec3& v, SDL_Color colour) {
    if (v.z < view.nearClip) return RasterVertex{0.f, 0.f, colour};  // its triangles are cut at the near plane first
    const float perDepth = perUnit / v.z;
    return RasterVertex{middle.x + v.x * perDepth, middle.y - v.y * perDepth, colour};
  };
  // The matrix product written out, summed in the order glm sums it.
  const glm::vec3 across(lit.toView[0]), up(lit.toView[1]), along(lit.toView[2]), offset(lit.toView[3]);
  float nearestOutline = INFINITY;
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3& p = part.vertices[i].position;
    const glm::vec3 v = (across * p.x + up * p.y) + (along * p.z + offset);
    const glm::vec3 n = glm::normalize(lit.normals * part.vertices[i].normal);
    normals_[i] = n;
    farthest = std::max(farthest, v.z);
    shaded_[i].view = v;
    shadedPixels_[i] = pixel(v, {});
    if (mesh.outlined) {
      const glm::vec3 pushed = v + n * placed.outlineWidth;
      nearestOutline = std::min(nearestOutline, pushed.z);
      outline_[i] = {pushed, lit.outlineColour};
      outlinePixels_[i] = pixel(pushed, lit.outline);
    }
  }
  out.reserve(out.size() + part.indices.size() * (mesh.outlined ? 2 : 1));
  size_t triangles = 0;
  if (mesh.outlined) triangles += outline(part, lit, nearestOutline >= view.nearClip, view, out);
  outlineCorners = static_cast<uint32_t>(3 * triangles);
  cull(part, lit, shaded_, shadedPixels_, view);
  shadeShown(part, mesh, lit);
  return triangles + emit(part, shaded_, shadedPixels_, view, out);
}

// Only the corners of triangles that show are shaded.
void ShapeProjector::shadeShown(const MeshPart& part, const ShapeMesh& mesh, const Lighting& lit) {
  needed_.assign(part.vertices.size(), 0);
  for (uint32_t t : shown_) needed_[part.indices[t]] = needed_[part.indices[t + 1]] = needed_[part.indices[t + 2]] = 1;
  for (size_t i = 0; i < needed_.size(); ++i) {
    if (!needed_[i]) continue;
    const glm::vec3& v = shaded_[i].view;
    const glm::vec4 colour(shadeLit(lit.base, normals_[i], -v * glm::inversesqrt(glm::dot(v, v)), lit.light, mesh.finish), lit.alpha);
    shaded_[i].colour = colour;
    shadedPixels_[i].colour = toPixelColour(colour);
  }
}

// A convex part's outline is the one polygon its front faces would cover; any other's, and
// one reaching past the near plane, goes face by face.
size_t ShapeProjector::outline(const MeshPart& part, const Lighting& lit, bool inFront, const CameraView& view, CornerStore& out) {
  if (part.convexity == Convexity::None || !inFront) {
    cull(part, lit, outline_, outlinePixels_, view);
    return emit(part, outline_, outlinePixels_, view, out);
  }
  if (part.convexity == Convexity::Flat && (part.indices.size() < 3 || !facesEye(part, 0, outline_))) return 0;
  return convexOutline_.cover(outlinePixels_, part.distinct, out);
}

// A triangle shows when its outward side looks back at the eye. Its facing is judged in the
// camera's space, the outward side told by the vertex normals.
bool ShapeProjector::facesEye(const MeshPart& part, size_t first, const std::vector<ViewVertex>& corners) const {
  const uint16_t ia = part.indices[first], ib = part.indices[first + 1], ic = part.indices[first + 2];
  const glm::vec3 &a = corners[ia].view, &b = corners[ib].view, &c = corners[ic].view;
  glm::vec3 faceNormal = glm::cross(b - a, c - a);
  if (glm::dot(faceNormal, normals_[ia] + normals_[ib] + normals_[ic]) < 0.f) faceNormal = -faceNormal;
  return glm::dot(faceNormal, a) < 0.f;
}

// In front of the eye a triangle faces it exactly when it turns on the screen the way its
// outward side turns, which the mesh knows (mirrored by a placing that turns space inside
// out): two products instead of the facing in the camera's space. Only where the turn is too
// slight to be sure of, a sliver seen edge on, is the facing worked out in full.
void ShapeProjector::cull(const MeshPart& part, const Lighting& lit, const std::vector<ViewVertex>& corners,
                          const std::vector<RasterVertex>& pixels, const CameraView& view) {
  constexpr float kSureTurn = 1.f;  // pixels squared, twice the area: far beyond the sums' rounding
  shown_.clear();
  const bool hasWindings = part.windings.size() * 3 >= part.indices.size();
  for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
    const uint16_t ia = part.indices[t], ib = part.indices[t + 1], ic = part.indices[t + 2];
    const bool inFront = std::min({corners[ia].view.z, corners[ib].view.z, corners[ic].view.z}) >= view.nearClip;
    bool shows;
    const RasterVertex &a = pixels[ia], &b = pixels[ib], &c = pixels[ic];
    const float turn = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (inFront && hasWindings && std::abs(turn) >= kSureTurn) shows = turn * lit.mirror * part.windings[t / 3] > 0.f;
    else shows = facesEye(part, t, corners);
    if (shows) shown_.push_back(static_cast<uint32_t>(t));
  }
}

size_t ShapeProjector::emit(const MeshPart& part, const std::vector<ViewVertex>& corners, const std::vector<RasterVertex>& pixels,
                            const CameraView& view, CornerStore& out) const {
  size_t triangles = 0;
  for (uint32_t t : shown_) {
    const uint16_t ia = part.indices[t], ib = part.indices[t + 1], ic = part.indices[t + 2];
    if (std::min({corners[ia].view.z, corners[ib].view.z, corners[ic].view.z}) >= view.nearClip) {
      out.push_back(pixels[ia]);
      out.push_back(pixels[ib]);
      out.push_back(pixels[ic]);
      ++triangles;
    } else {
      triangles += static_cast<size_t>(projectClipped(corners[ia], corners[ib], corners[ic], view, out));
    }
  }
  return triangles;
}

}  // namespace desktop
