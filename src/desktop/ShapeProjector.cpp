#include "desktop/ShapeProjector.h"

#include <algorithm>

namespace desktop {

namespace {

const glm::vec3 kLight = glm::normalize(glm::vec3(-0.45f, 0.85f, -0.35f));

glm::vec3 outlineOf(const glm::vec3& base) { return glm::mix(base * 0.35f, glm::vec3(0.2f, 0.13f, 0.11f), 0.5f); }

void projectCorners(const std::vector<ViewVertex>& corners, std::vector<RasterVertex>& pixels, const CameraView& view) {
  pixels.resize(corners.size());
  for (size_t i = 0; i < corners.size(); ++i) {
    if (corners[i].view.z < view.nearClip) continue;  // its triangles are cut at the near plane first
    const glm::vec2 px = view.viewToPixel(corners[i].view);
    pixels[i] = {px.x, px.y, toPixelColour(corners[i].colour)};
  }
}

}  // namespace

SDL_Color toPixelColour(const glm::vec4& c) {
  auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

glm::vec3 ShapeProjector::shade(const glm::vec3& base, const glm::vec3& n, const glm::vec3& toEye, Finish finish) {
  const float facing = glm::dot(n, kLight);
  if (finish == Finish::Flat) return glm::min(base * (0.76f + 0.27f * std::max(0.f, facing)), glm::vec3(1.f));
  const float wrap = 0.5f * facing + 0.5f;  // light wraps round: soft, never black
  const glm::vec3 halfway = glm::normalize(kLight + toEye);
  // Whole powers by multiplying: the same values as pow, without its cost on every corner.
  const float h = std::max(0.f, glm::dot(n, halfway));
  const float h4 = (h * h) * (h * h), h8 = h4 * h4, h16 = h8 * h8;
  const float gloss = 0.28f * (h16 * h8 * h4);
  const float edge = 1.f - std::max(0.f, glm::dot(n, toEye));
  const float rim = 0.10f * (edge * edge * edge);
  return glm::min(base * (0.60f + 0.46f * wrap) + glm::vec3(gloss + rim), glm::vec3(1.f));
}

int projectClipped(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const CameraView& view, CornerStore& out) {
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
  size_t triangles = 0;
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placed.world)));
  for (const MeshPart& part : mesh.parts) {
    const auto first = static_cast<uint32_t>(out.size());
    float farthest = -1e9f;
    triangles += projectPart(part, mesh, placed, normalMatrix, view, out, farthest);
    parts.push_back({first, static_cast<uint32_t>(out.size()) - first, farthest});
  }
  return triangles;
}

size_t ShapeProjector::projectPart(const MeshPart& part, const ShapeMesh& mesh, const Placed& placed, const glm::mat3& normalMatrix,
                                   const CameraView& view, CornerStore& out, float& farthest) {
  const size_t count = part.vertices.size();
  const glm::vec3 base(placed.colour);
  const glm::vec4 outlineColour(outlineOf(base), placed.colour.a);
  worldPositions_.resize(count);
  worldNormals_.resize(count);
  shaded_.resize(count);
  outline_.resize(mesh.outlined ? count : 0);
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3 p = glm::vec3(placed.world * glm::vec4(part.vertices[i].position, 1.f));
    const glm::vec3 n = glm::normalize(normalMatrix * part.vertices[i].normal);
    worldPositions_[i] = p;
    worldNormals_[i] = n;
    const glm::vec3 v = view.toView(p);
    farthest = std::max(farthest, v.z);
    shaded_[i] = {v, glm::vec4(shade(base, n, glm::normalize(view.eye - p), mesh.finish), placed.colour.a)};
    if (mesh.outlined) outline_[i] = {view.toView(p + n * placed.outlineWidth), outlineColour};
  }
  projectCorners(shaded_, shadedPixels_, view);
  projectCorners(outline_, outlinePixels_, view);
  size_t triangles = 0;
  if (mesh.outlined) triangles += faces(part, outline_, outlinePixels_, placed.outlineWidth, view, out);
  triangles += faces(part, shaded_, shadedPixels_, 0.f, view, out);
  return triangles;
}

// Facing is judged on the world triangle, its outward side told by the vertex normals.
size_t ShapeProjector::faces(const MeshPart& part, const std::vector<ViewVertex>& corners, const std::vector<RasterVertex>& pixels,
                             float pushOut, const CameraView& view, CornerStore& out) {
  size_t triangles = 0;
  for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
    const uint16_t ia = part.indices[t], ib = part.indices[t + 1], ic = part.indices[t + 2];
    const glm::vec3 a = worldPositions_[ia] + worldNormals_[ia] * pushOut;
    const glm::vec3 b = worldPositions_[ib] + worldNormals_[ib] * pushOut;
    const glm::vec3 c = worldPositions_[ic] + worldNormals_[ic] * pushOut;
    glm::vec3 faceNormal = glm::cross(b - a, c - a);
    if (glm::dot(faceNormal, worldNormals_[ia] + worldNormals_[ib] + worldNormals_[ic]) < 0.f) faceNormal = -faceNormal;
    if (glm::dot(faceNormal, view.eye - a) <= 0.f) continue;
    if (std::min({corners[ia].view.z, corners[ib].view.z, corners[ic].view.z}) >= view.nearClip) {
      out.insert(out.end(), {pixels[ia], pixels[ib], pixels[ic]});
      ++triangles;
    } else {
      triangles += static_cast<size_t>(projectClipped(corners[ia], corners[ib], corners[ic], view, out));
    }
  }
  return triangles;
}

}  // namespace desktop
