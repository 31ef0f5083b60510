#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/FieldCodec.h"
#include "engine/data/Template.h"

namespace engine {

class Engine;
class SceneObject;
class Component;

// Copies a parsed template into the scene one root object (with all below it) at a time, so
// a large scene can be built over several frames. Fields are set only by finish(), once every
// object exists, because a reference may point at any object of the copy.
class TemplateCopy {
 public:
  TemplateCopy(Engine& engine, const Template& tmpl, SceneObject* parent);

  // Builds the next root; false when every root is built. `objects` counts what it made.
  bool buildNext(size_t* objects = nullptr);
  size_t rootsBuilt() const { return next_; }
  // Places a lone root at position and rotation, sets every field; the first root, if any.
  SceneObject* finish(glm::vec3 position = {}, glm::quat rotation = {1, 0, 0, 0});

  // Objects a template makes, nested template copies included.
  static size_t objectCount(const Template& tmpl);
  static size_t objectCount(const ObjectSpec& spec);

 private:
  struct Pending {
    Component* component;
    const ComponentSpec* spec;
  };
  struct Override {
    SceneObject* root;
    const ObjectSpec* spec;
  };

  RefScope scope();
  void place(SceneObject& o, const ObjectSpec& spec);
  SceneObject& build(const ObjectSpec& spec, SceneObject* parent, size_t& made);
  static void apply(Component& c, const ComponentSpec& spec, const RefScope& scope);
  void setFields();

  Engine& engine_;
  const Template& template_;
  SceneObject* parent_;
  size_t next_ = 0;
  SceneObject* first_ = nullptr;
  std::unordered_map<std::string, SceneObject*> ids_;
  std::vector<Pending> fields_;
  std::vector<Override> overrides_;
};

}  // namespace engine
