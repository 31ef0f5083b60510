#include "desktop/ShapeProjector.h"

#include <algorithm>
#include <cmath>

#include "desktop/RasterMath.h"

namespace desktop {

namespace {

const glm::vec3 kLight = glm::normalize(glm::vec3(-0.45f, 0.85f, -0.35f));

glm::vec3 outlineOf(const glm::vec3& base) { return glm::mix(base * 0.35f, glm::vec3(0.2f, 0.13f, 0.11f), 0.5f); }

// Four corners side by side. Each lane is worked out with the very operations, in the very
// order, that one corner's scalar sums use, so a corner comes out the same to the last bit
// whichever way it is made.
using ProjectLanes = raster::FourFloats;
using LaneBytes = raster::FourInts;

struct LanePoint {
  ProjectLanes x, y, z;
};
struct LanePixels {
  ProjectLanes x, y;
};

LanePoint gatherLanes(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
  return {ProjectLanes{a.x, b.x, c.x, d.x}, ProjectLanes{a.y, b.y, c.y, d.y}, ProjectLanes{a.z, b.z, c.z, d.z}};
}

ProjectLanes sqrtLanes(ProjectLanes v) {
#if defined(__SSE__)
  return __builtin_ia32_sqrtps(v);  // rounded as std::sqrt rounds each lane
#else
  return ProjectLanes{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// glm::dot: the products summed x, y, then z.
ProjectLanes dotLanes(const LanePoint& a, const LanePoint& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
ProjectLanes dotLanes(const LanePoint& a, const glm::vec3& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

// glm::normalize: times one over the square root of the length squared.
LanePoint normalizedLanes(const LanePoint& v) {
  const ProjectLanes scale = 1.f / sqrtLanes(dotLanes(v, v));
  return {v.x * scale, v.y * scale, v.z * scale};
}

// std::max(0.f, v) and glm::min(v, 1.f), each lane as the scalar comparison picks.
ProjectLanes atLeastNought(ProjectLanes v) { return ProjectLanes{} < v ? v : ProjectLanes{}; }
ProjectLanes atMostOne(ProjectLanes v) {
  const ProjectLanes one = ProjectLanes{} + 1.f;
  return one < v ? one : v;
}

// toPixelColour's channel: std::clamp to 0..1 (min of max), scaled and cut to a byte.
LaneBytes pixelChannel(ProjectLanes v) {
  const ProjectLanes nought{}, one = nought + 1.f;
  const ProjectLanes floored = v < nought ? nought : v;
  const ProjectLanes clamped = one < floored ? one : floored;
  return __builtin_convertvector(clamped * 255.f + 0.5f, LaneBytes);
}

// Where four corners in the camera's space land in pixels, as CameraView::viewToPixel puts
// them; a corner behind the near plane lands at the origin, its triangles cut before use.
struct ScreenLanes {
  float perUnit, middleX, middleY, nearClip;
  LanePixels pixels(const LanePoint& v) const {
    const ProjectLanes perDepth = perUnit / v.z;
    const ProjectLanes x = middleX + v.x * perDepth, y = middleY - v.y * perDepth;
    const auto behind = v.z < nearClip;
    return {behind ? ProjectLanes{} : x, behind ? ProjectLanes{} : y};
  }
};

// ShapeProjector::shadeLit for four corners.
LanePoint shadeLanes(const glm::vec3& base, const LanePoint& n, const LanePoint& toEye, const glm::vec3& light, Finish finish) {
  const ProjectLanes facing = dotLanes(n, light);
  if (finish == Finish::Flat) {
    const ProjectLanes lift = 0.76f + 0.27f * atLeastNought(facing);
    return {atMostOne(base.x * lift), atMostOne(base.y * lift), atMostOne(base.z * lift)};
  }
  const ProjectLanes wrap = 0.5f * facing + 0.5f;
  const LanePoint halfway = normalizedLanes({light.x + toEye.x, light.y + toEye.y, light.z + toEye.z});
  const ProjectLanes h = atLeastNought(dotLanes(n, halfway));
  const ProjectLanes h4 = (h * h) * (h * h), h8 = h4 * h4, h16 = h8 * h8;
  const ProjectLanes gloss = 0.28f * (h16 * h8 * h4);
  const ProjectLanes edge = 1.f - atLeastNought(dotLanes(n, toEye));
  const ProjectLanes rim = 0.10f * (edge * edge * edge);
  const ProjectLanes lift = 0.60f + 0.46f * wrap, shine = gloss + rim;
  return {atMostOne(base.x * lift + shine), atMostOne(base.y * lift + shine), atMostOne(base.z * lift + shine)};
}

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
  // The outline's corners in the camera's space are only wanted where its faces are drawn
  // one by one: a part that is not a convex solid, or one reaching past the near plane,
  // placed again for them.
  const bool faceByFace = mesh.outlined && part.convexity != Convexity::Solid;
  const Reach reach = placeCorners(part, mesh.outlined, faceByFace, placed.outlineWidth, lit, view, farthest);
  const bool inFront = reach.inFront, outlineInFront = reach.outlineInFront;
  const bool outlineAhead = reach.nearestOutline >= view.nearClip;
  if (mesh.outlined && !faceByFace && !outlineAhead) placeCorners(part, true, true, placed.outlineWidth, lit, view, farthest);
  out.reserve(out.size() + part.indices.size() * (mesh.outlined ? 2 : 1));
  size_t triangles = 0;
  if (mesh.outlined) triangles += outline(part, lit, outlineAhead, outlineInFront, view, out);
  outlineCorners = static_cast<uint32_t>(3 * triangles);
  cull(part, lit, shaded_, shadedPixels_, view, inFront);
  shadeShown(part, mesh, lit, !inFront);
  return triangles + emit(part, shaded_, shadedPixels_, view, out, inFront);
}

// Every corner in the camera's space, its normal, and where it lands on the screen, and the
// same for the outline's corners pushed out along the normals; four corners at a time, each
// lane summed in the order the scalar sums would go.
ShapeProjector::Reach ShapeProjector::placeCorners(const MeshPart& part, bool outlined, bool outlineInView, float outlineWidth,
                                                  const Lighting& lit, const CameraView& view, float& farthest) {
  const size_t count = part.vertices.size();
  // The lists only ever grow: one shape's corners after another's with more would otherwise
  // be filled with nothing first, to be written over at once.
  const auto room = [count](auto& list) {
    if (list.size() < count) list.resize(count);
  };
  room(normals_);
  room(shaded_);
  if (outlineInView) room(outline_);
  room(shadedPixels_);
  // A solid part's outline takes its corners as they are placed; others', and one placed again
  // to be drawn face by face, take them from the list.
  const bool toPolygon = outlined && !outlineInView && outlinedAsPlaced(part);
  const bool listed = outlined && !toPolygon;
  if (listed) room(outlinePixels_);
  if (toPolygon) convexOutline_.start(count);
  Reach reach;
  if (count == 0) return reach;
  // Running in lanes: the farthest corner and the nearest of the outline's (std::max and
  // std::min pass over a corner that is no number, as the comparisons here do), and whether
  // every corner is in front of the near plane (no number is not).
  ProjectLanes farLanes = ProjectLanes{} + farthest, nearOutline = ProjectLanes{} + INFINITY;
  LaneBytes inFront = LaneBytes{} - 1, outlineInFront = inFront;
  const ScreenLanes screen{view.pixelsPerUnit(), 0.5f * static_cast<float>(view.width), 0.5f * static_cast<float>(view.height),
                           view.nearClip};
  // The matrix product written out, summed in the order glm sums it.
  const glm::vec3 across(lit.toView[0]), up(lit.toView[1]), along(lit.toView[2]), offset(lit.toView[3]);
  const glm::mat3 turn = lit.normals;
  const glm::vec4 outlineColour = lit.outlineColour;
  const SDL_Color outlinePixel = lit.outline;
  // Plain pointers and copies: a colour's byte written could otherwise be any of them.
  const MeshVertex* from = part.vertices.data();
  glm::vec3* normals = normals_.data();
  ViewVertex *shaded = shaded_.data(), *pushedOut = outline_.data();
  RasterVertex *shadedPixels = shadedPixels_.data(), *pushedPixels = outlinePixels_.data();
  for (size_t i = 0; i < count; i += 4) {
    const MeshVertex &c0 = from[i], &c1 = from[std::min(i + 1, count - 1)], &c2 = from[std::min(i + 2, count - 1)],
                     &c3 = from[std::min(i + 3, count - 1)];
    // Built whole, not lane by lane through memory, which would stall the loads after.
    const LanePoint p = gatherLanes(c0.position, c1.position, c2.position, c3.position);
    const LanePoint m = gatherLanes(c0.normal, c1.normal, c2.normal, c3.normal);
    const LanePoint v{(across.x * p.x + up.x * p.y) + (along.x * p.z + offset.x), (across.y * p.x + up.y * p.y) + (along.y * p.z + offset.y),
                      (across.z * p.x + up.z * p.y) + (along.z * p.z + offset.z)};
    const LanePoint n = normalizedLanes({(turn[0][0] * m.x + turn[1][0] * m.y) + turn[2][0] * m.z,
                                         (turn[0][1] * m.x + turn[1][1] * m.y) + turn[2][1] * m.z,
                                         (turn[0][2] * m.x + turn[1][2] * m.y) + turn[2][2] * m.z});
    const LanePixels px = screen.pixels(v);
    farLanes = farLanes < v.z ? v.z : farLanes;
    inFront &= v.z >= screen.nearClip;
    LanePoint pushed;
    LanePixels pushedPx;
    if (outlined) {
      pushed = {v.x + n.x * outlineWidth, v.y + n.y * outlineWidth, v.z + n.z * outlineWidth};
      pushedPx = screen.pixels(pushed);
      if (toPolygon) convexOutline_.add(pushedPx.x, pushedPx.y);
      nearOutline = pushed.z < nearOutline ? pushed.z : nearOutline;
      outlineInFront &= pushed.z >= screen.nearClip;
    }
    for (size_t lane = 0; lane < 4 && i + lane < count; ++lane) {
      const size_t k = i + lane;
      normals[k] = {n.x[lane], n.y[lane], n.z[lane]};
      shaded[k].view = {v.x[lane], v.y[lane], v.z[lane]};
      shadedPixels[k] = {px.x[lane], px.y[lane], {}};
      if (outlineInView) pushedOut[k] = {{pushed.x[lane], pushed.y[lane], pushed.z[lane]}, outlineColour};
      if (listed) pushedPixels[k] = {pushedPx.x[lane], pushedPx.y[lane], outlinePixel};
    }
  }
  for (int lane = 0; lane < 4; ++lane) {
    farthest = std::max(farthest, farLanes[lane]);
    reach.nearestOutline = std::min(reach.nearestOutline, nearOutline[lane]);
    reach.inFront &= inFront[lane] != 0;
    reach.outlineInFront &= outlineInFront[lane] != 0;
  }
  return reach;
}

// Only the corners of triangles that show are shaded, four at a time.
void ShapeProjector::shadeShown(const MeshPart& part, const ShapeMesh& mesh, const Lighting& lit, bool cutting) {
  const size_t count = part.vertices.size();
  needed_.assign(count, 0);
  if (lit_.size() < count) lit_.resize(count);
  {
    // Through plain pointers: a byte written could otherwise be any vector's own pointer.
    uint8_t* needed = needed_.data();
    const uint16_t* indices = part.indices.data();
    for (const uint32_t t : shown()) needed[indices[t]] = needed[indices[t + 1]] = needed[indices[t + 2]] = 1;
    uint32_t* list = lit_.data();
    size_t taken = 0;
    for (size_t i = 0; i < count; ++i) {
      list[taken] = static_cast<uint32_t>(i);
      taken += needed[i];
    }
    litCount_ = taken;
  }
  const Uint8 alpha = toPixelColour(glm::vec4(0.f, 0.f, 0.f, lit.alpha)).a;
  const float opacity = lit.alpha;
  const glm::vec3 base = lit.base, light = lit.light;
  const uint32_t* toShade = lit_.data();
  const glm::vec3* normals = normals_.data();
  ViewVertex* shaded = shaded_.data();
  RasterVertex* pixels = shadedPixels_.data();
  for (size_t i = 0; i < litCount_; i += 4) {
    const uint32_t k0 = toShade[i], k1 = toShade[std::min(i + 1, litCount_ - 1)], k2 = toShade[std::min(i + 2, litCount_ - 1)],
                   k3 = toShade[std::min(i + 3, litCount_ - 1)];
    const LanePoint v = gatherLanes(shaded[k0].view, shaded[k1].view, shaded[k2].view, shaded[k3].view);
    const LanePoint n = gatherLanes(normals[k0], normals[k1], normals[k2], normals[k3]);
    const ProjectLanes toEyeScale = 1.f / sqrtLanes(dotLanes(v, v));
    const LanePoint toEye{-v.x * toEyeScale, -v.y * toEyeScale, -v.z * toEyeScale};
    const LanePoint colour = shadeLanes(base, n, toEye, light, mesh.finish);
    const LaneBytes r = pixelChannel(colour.x), g = pixelChannel(colour.y), b = pixelChannel(colour.z);
    for (size_t lane = 0; lane < 4 && i + lane < litCount_; ++lane) {
      const uint32_t k = toShade[i + lane];
      if (cutting) shaded[k].colour = {colour.x[lane], colour.y[lane], colour.z[lane], opacity};
      pixels[k].colour = {static_cast<Uint8>(r[lane]), static_cast<Uint8>(g[lane]), static_cast<Uint8>(b[lane]), alpha};
    }
  }
}

// A convex part's outline is the one polygon its front faces would cover; any other's, and
// one reaching past the near plane, goes face by face.
size_t ShapeProjector::outline(const MeshPart& part, const Lighting& lit, bool inFront, bool allInFront, const CameraView& view,
                               CornerStore& out) {
  if (part.convexity == Convexity::None || !inFront) {
    cull(part, lit, outline_, outlinePixels_, view, allInFront);
    return emit(part, outline_, outlinePixels_, view, out, allInFront);
  }
  if (part.convexity == Convexity::Flat && (part.indices.size() < 3 || !facesEye(part, 0, outline_))) return 0;
  if (outlinedAsPlaced(part)) return convexOutline_.coverAdded(lit.outline, out);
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
                          const std::vector<RasterVertex>& pixels, const CameraView& view, bool allInFront) {
  constexpr float kSureTurn = 1.f;  // pixels squared, twice the area: far beyond the sums' rounding
  const size_t triangleCount = part.indices.size() / 3;
  if (shown_.size() < triangleCount) shown_.resize(triangleCount);
  const bool hasWindings = part.windings.size() >= triangleCount;
  // Through plain pointers and copies, read once.
  const uint16_t* indices = part.indices.data();
  const int8_t* windings = part.windings.data();
  const RasterVertex* px = pixels.data();
  const ViewVertex* at = corners.data();
  uint32_t* shown = shown_.data();
  const float mirror = lit.mirror, nearClip = view.nearClip;
  size_t taken = 0;
  for (size_t k = 0, t = 0; k < triangleCount; ++k, t += 3) {
    const uint16_t ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
    const RasterVertex &a = px[ia], &b = px[ib], &c = px[ic];
    const float turn = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    bool shows;
    if (hasWindings && std::abs(turn) >= kSureTurn && (allInFront || std::min({at[ia].view.z, at[ib].view.z, at[ic].view.z}) >= nearClip))
      shows = turn * mirror * static_cast<float>(windings[k]) > 0.f;
    else shows = facesEye(part, t, corners);
    // Written always and kept when it shows: half of a round shape's triangles do, in no
    // order a branch could guess.
    shown[taken] = static_cast<uint32_t>(t);
    taken += shows;
  }
  shownCount_ = taken;
}

size_t ShapeProjector::emit(const MeshPart& part, const std::vector<ViewVertex>& corners, const std::vector<RasterVertex>& pixels,
                            const CameraView& view, CornerStore& out, bool allInFront) {
  // A triangle wholly in front goes as it is, one reaching past the near plane is cut. The
  // whole triangles are written to a list of their own through plain pointers (a corner
  // written could otherwise be any vector's own pointer) and go into the store in one copy,
  // its corners never filled in vain.
  const uint16_t* indices = part.indices.data();
  const RasterVertex* from = pixels.data();
  if (emitted_.size() < 3 * shownCount_) emitted_.resize(3 * shownCount_);
  RasterVertex* to = emitted_.data();
  size_t triangles = 0;
  for (const uint32_t t : shown()) {
    const uint16_t ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
    if (allInFront || std::min({corners[ia].view.z, corners[ib].view.z, corners[ic].view.z}) >= view.nearClip) {
      to[0] = from[ia];
      to[1] = from[ib];
      to[2] = from[ic];
      to += 3;
      ++triangles;
    } else {
      // Cut ones go in their place among the rest.
      out.insert(out.end(), emitted_.data(), to);
      to = emitted_.data();
      triangles += static_cast<size_t>(projectClipped(corners[ia], corners[ib], corners[ic], view, out));
    }
  }
  out.insert(out.end(), emitted_.data(), to);
  return triangles;
}

}  // namespace desktop
