#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct TypeInfo;
struct FieldInfo;

struct ComponentSpec {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<std::pair<const FieldInfo*, nlohmann::json>> values;  // checked at load
};

struct Template;

// One object of a template or scene, or a copy of another template placed here.
struct ObjectSpec {
  std::string id;
  std::string name;
  std::string tag;
  bool active = true;
  glm::vec3 position{0.f};
  glm::vec3 euler{0.f};
  glm::vec3 scale{1.f};
  std::vector<ComponentSpec> components;
  std::vector<ObjectSpec> children;
  std::shared_ptr<const Template> instanceOf;  // a nested template copy
  std::vector<ComponentSpec> overrides;        // field values set on the copy's root components
};

// A stored object tree (one root) or a scene (any number of roots), parsed and checked once
// and copied into the scene as often as needed.
struct Template {
  std::string path;
  std::vector<ObjectSpec> roots;
  size_t objectCount = 0;  // objects one copy makes, those of nested copies included
};

}  // namespace engine
