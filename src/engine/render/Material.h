#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

// The look of a surface: a resource file with a colour, shared by every renderer that uses it.
struct Material {
  std::string path;
  glm::vec4 color{1.f};
};
using MaterialRef = std::shared_ptr<const Material>;

}  // namespace engine
