// Copying a parsed template into the running scene.
#include "engine/Engine.h"
#include "engine/data/TemplateParser.h"

namespace engine {

namespace {

struct Copy {
  Engine& engine;
  std::unordered_map<std::string, SceneObject*> ids;
  struct Pending {
    Component* component;
    const ComponentSpec* spec;
  };
  std::vector<Pending> fields;
  struct Override {
    SceneObject* root;
    const ObjectSpec* spec;
  };
  std::vector<Override> overrides;

  RefScope scope() {
    RefScope s;
    s.ids = &ids;
    s.material = [this](const std::string& p) { return engine.resources().loadMaterial(p); };
    return s;
  }

  void place(SceneObject& o, const ObjectSpec& spec) {
    if (!spec.name.empty()) o.name = spec.name;
    if (!spec.tag.empty()) o.tag = spec.tag;
    o.local.position = spec.position;
    o.local.rotation = quatFromEuler(spec.euler);
    o.local.scale = spec.scale;
    if (!spec.id.empty()) ids[spec.id] = &o;
  }

  SceneObject& build(const ObjectSpec& spec, SceneObject* parent) {
    if (spec.instanceOf) {
      SceneObject& root = *engine.instantiate(*spec.instanceOf, {}, {1, 0, 0, 0}, parent);
      place(root, spec);
      root.setActive(spec.active);
      overrides.push_back({&root, &spec});
      return root;
    }
    SceneObject& o = engine.createObject(spec.name.empty() ? "Object" : spec.name, parent);
    place(o, spec);
    o.setActive(spec.active);
    for (const ComponentSpec& cs : spec.components) {
      Component& c = o.attach(cs.type->make(), cs.type);
      fields.push_back({&c, &cs});
    }
    for (const ObjectSpec& child : spec.children) build(child, &o);
    return o;
  }

  static void apply(Component& c, const ComponentSpec& spec, const RefScope& scope) {
    for (auto& [field, value] : spec.values) field->set(c, value, scope);
    if (!spec.enabled) c.setEnabled(false);
  }

  void setFields() {
    const RefScope s = scope();
    for (auto& p : fields) apply(*p.component, *p.spec, s);
    for (auto& o : overrides)
      for (const ComponentSpec& cs : o.spec->overrides)
        for (auto& c : o.root->components())
          if (c->typeInfo() == cs.type) {
            apply(*c, cs, s);
            break;
          }
  }
};

}  // namespace

Ref<SceneObject> Engine::instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                                     SceneObject* parent) {
  beginBatch();  // every field is set before any component awakes
  Copy copy{*this, {}, {}, {}};
  SceneObject* first = nullptr;
  for (const ObjectSpec& spec : tmpl.roots) {
    SceneObject& o = copy.build(spec, parent);
    if (!first) first = &o;
  }
  if (first && tmpl.roots.size() == 1) {
    first->local.position = position + rotation * first->local.position;
    first->local.rotation = rotation * first->local.rotation;
  }
  copy.setFields();
  endBatch();
  return first ? first->ref() : Ref<SceneObject>();
}

Ref<SceneObject> Engine::instantiate(const std::string& templatePath, glm::vec3 position, glm::quat rotation,
                                     SceneObject* parent) {
  auto tmpl = resources_.loadTemplate(templatePath);
  if (!tmpl) return {};
  return instantiate(*tmpl, position, rotation, parent);
}

}  // namespace engine
