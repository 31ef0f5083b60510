#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace desktop {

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
  std::vector<uint16_t> distinct;  // a convex part's corners, one for each place (a pole is many)
};

enum class Finish { Soft, Flat };

struct ShapeMesh {
  std::vector<MeshPart> parts;
  Finish finish = Finish::Soft;
  bool outlined = true;
  glm::vec3 halfExtent{0.f};
};

// The tessellated shapes a MeshRenderer names, made once per shape and size. An unknown
// shape draws as a box.
class ShapeLibrary {
 public:
  const ShapeMesh& get(const std::string& shape, const glm::vec3& size);

  static ShapeMesh egg(const glm::vec3& size);
  static ShapeMesh ellipsoid(const glm::vec3& size);
  static ShapeMesh box(const glm::vec3& size);
  static ShapeMesh cylinder(const glm::vec3& size);
  static ShapeMesh ring(const glm::vec3& size);

 private:
  std::map<std::tuple<std::string, float, float, float>, std::unique_ptr<ShapeMesh>> meshes_;
};

}  // namespace desktop
