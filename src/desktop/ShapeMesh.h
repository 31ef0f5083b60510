#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace desktop {

struct CameraView;

struct MeshVertex {
  glm::vec3 position;  // local units, already sized
  glm::vec3 normal;
};

// Whether a part bounds a convex solid on its own, or is one flat convex face. Either way
// the faces of its outline that look at the eye cover just the convex polygon round its
// corners on the screen (a flat one's all or none of them), which is then painted instead.
enum class Convexity : uint8_t { None, Solid, Flat };

// A piece of a shape drawn as one unit in back-to-front order. Long shapes (the ring) come
// in many pieces, so that what passes through them sorts against each piece.
struct MeshPart {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles
  glm::vec3 centre{0.f};
  Convexity convexity = Convexity::None;
  // For each triangle +1 when its corners turn about its outward side (as the vertex normals
  // tell it), -1 when they turn the other way: a placed shape's facing follows from its turn
  // on the screen.
  std::vector<int8_t> windings;
  std::vector<uint16_t> distinct;  // a convex part's corners, one for each place
};

enum class Finish { Soft, Flat };

struct ShapeMesh {
  std::vector<MeshPart> parts;
  Finish finish = Finish::Soft;
  bool outlined = true;
  glm::vec3 halfExtent{0.f};
};

// How finely a round shape (an egg, a ball) is cut into triangles at each level of detail,
// and which level it takes for how large it shows: level 0, the finest, where it shows large,
// each further level coarser for a shape that shows smaller. The level is a plain function of
// the shown size, in fixed buckets with no memory of earlier frames, so the same scene always
// gives the same triangles.
struct RoundDetail {
  static constexpr int kLevels = 3;
  struct Cut {
    int around, along;  // corners round the axis, bands from pole to pole
    float fromRadius;   // the smallest shown radius, in pixels, that takes this cut (0 for the coarsest)
  };
  Cut cuts[kLevels];

  // The level for a shape whose longest radius shows this many pixels on the screen.
  int levelFor(float pixels) const;
  // The cut at a level; any past the last is the coarsest.
  const Cut& at(int level) const;

  static const RoundDetail& egg();
  static const RoundDetail& ball();
  // The levels of the shape a MeshRenderer names; none for a shape that has only the one.
  static const RoundDetail* of(const std::string& shape);
};

// The tessellated shapes a MeshRenderer names, made once per shape, size and level of detail.
// An unknown shape draws as a box.
class ShapeLibrary {
 public:
  // A shape without levels of detail is the same at every level.
  const ShapeMesh& get(const std::string& shape, const glm::vec3& size, int detail = 0);
  static ShapeMesh egg(const glm::vec3& size, int detail = 0);
  static ShapeMesh ellipsoid(const glm::vec3& size, int detail = 0);
  // A box of the stage comes as one part for each face, so that its big faces sort as
  // separate pieces against what stands by them; any other box is small beside what is near
  // it, and comes `whole`, its faces one part (a piece to sort, place and record instead of six).
  static ShapeMesh box(const glm::vec3& size, bool whole = false);
  static ShapeMesh cylinder(const glm::vec3& size);
  static ShapeMesh ring(const glm::vec3& size);
  // The level of detail a shape of this half extent takes, placed by `world` at `depth` in
  // front of the camera: from the pixels its longest radius shows there. A box's level says
  // how it comes: kWholeBox unless it is part of the stage (`backdrop`).
  static int detailShown(const std::string& shape, const glm::vec3& halfExtent, const glm::mat4& world, const CameraView& view,
                         float depth, bool backdrop);
  static constexpr int kWholeBox = 1;

 private:
  std::map<std::tuple<std::string, float, float, float, int>, std::unique_ptr<ShapeMesh>> meshes_;
};

}  // namespace desktop
