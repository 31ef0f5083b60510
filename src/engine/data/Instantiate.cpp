// Copying a parsed template into the running scene.
#include "engine/Engine.h"
#include "engine/data/TemplateCopy.h"
#include "engine/data/TemplateParser.h"

namespace engine {

// Keeps references to the engine and the template, and later pointers into the template's specs,
// so both must outlive this object.
TemplateCopy::TemplateCopy(Engine& engine, const Template& tmpl, SceneObject* parent)
    : engine_(engine), template_(tmpl), parent_(parent) {}

RefScope TemplateCopy::scope() {
  RefScope s;
  // The scope points at this copy's own id map, so it must not be used after the TemplateCopy is
  // gone.
  s.ids = &ids_;
  s.material = [this](const std::string& p) { return engine_.resources().loadMaterial(p); };
  return s;
}

void TemplateCopy::place(SceneObject& o, const ObjectSpec& spec) {
  // An empty name or tag keeps what the object already has, which lets a nested copy's root retain
  // its own. The transform is replaced in every case.
  if (!spec.name.empty()) o.name = spec.name;
  if (!spec.tag.empty()) o.tag = spec.tag;
  o.local.position = spec.position;
  o.local.rotation = quatFromEuler(spec.euler);
  o.local.scale = spec.scale;
  // If an id occurs twice, the object placed last wins.
  if (!spec.id.empty()) ids_[spec.id] = &o;
}

SceneObject& TemplateCopy::build(const ObjectSpec& spec, SceneObject* parent, size_t& made) {
  if (spec.instanceOf) {
    // The nested template goes through a full copy with its own id map, so its ids never mix with
    // this one's, and its fields are already set when the call returns.
    SceneObject& root = *engine_.instantiate(*spec.instanceOf, {}, {1, 0, 0, 0}, parent);
    made += objectCount(*spec.instanceOf);
    place(root, spec);
    root.setActive(spec.active);
    // Kept for setFields, so that these values land on top of those the nested template set
    // itself.
    overrides_.push_back({&root, &spec});
    return root;
  }
  SceneObject& o = engine_.createObject(spec.name.empty() ? "Object" : spec.name, parent);
  ++made;
  place(o, spec);
  o.setActive(spec.active);
  for (const ComponentSpec& cs : spec.components) {
    Component& c = o.attach(cs.type->make(), cs.type);
    fields_.push_back({&c, &cs});
  }
  for (const ObjectSpec& child : spec.children) build(child, &o, made);
  return o;
}

bool TemplateCopy::buildNext(size_t* objects) {
  if (next_ >= template_.roots.size()) return false;
  size_t made = 0;
  // The count covers the whole tree below the root: a root with two plain children adds 3.
  SceneObject& o = build(template_.roots[next_++], parent_, made);
  if (!first_) first_ = &o;
  if (objects) *objects += made;
  return true;
}

void TemplateCopy::apply(Component& c, const ComponentSpec& spec, const RefScope& scope) {
  for (auto& [field, value] : spec.values) field->set(c, value, scope);
  // Only ever switches off, so an override that leaves enabled at true does not turn on a
  // component the nested template disabled.
  if (!spec.enabled) c.setEnabled(false);
}

void TemplateCopy::setFields() {
  const RefScope s = scope();
  for (auto& p : fields_) apply(*p.component, *p.spec, s);
  for (auto& o : overrides_)
    for (const ComponentSpec& cs : o.spec->overrides)
      for (auto& c : o.root->components())
        if (c->typeInfo() == cs.type) {
          // Only the first root component of that type takes the override; a type the root lacks
          // is passed over.
          apply(*c, cs, s);
          break;
        }
}

SceneObject* TemplateCopy::finish(glm::vec3 position, glm::quat rotation) {
  if (first_ && template_.roots.size() == 1) {
    // The stored position is treated as an offset and turned first: (1, 0, 0) with a quarter turn
    // about +y becomes (0, 0, -1), so placing at (5, 0, 0) gives (5, 0, -1). With several roots,
    // position and rotation are not used.
    first_->local.position = position + rotation * first_->local.position;
    first_->local.rotation = rotation * first_->local.rotation;
  }
  setFields();
  return first_;
}

size_t TemplateCopy::objectCount(const ObjectSpec& spec) {
  // The spec is itself the nested root, so it adds no 1 of its own. A root with one plain child
  // and one nested template of 3 objects counts 1 + 1 + 3 = 5.
  if (spec.instanceOf) return objectCount(*spec.instanceOf);
  size_t n = 1;
  for (const ObjectSpec& child : spec.children) n += objectCount(child);
  return n;
}

size_t TemplateCopy::objectCount(const Template& tmpl) {
  size_t n = 0;
  for (const ObjectSpec& root : tmpl.roots) n += objectCount(root);
  return n;
}

Ref<SceneObject> Engine::instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                                     SceneObject* parent) {
  beginBatch();  // every field is set before any component awakes
  TemplateCopy copy(*this, tmpl, parent);
  while (copy.buildNext()) {
  }
  SceneObject* first = copy.finish(position, rotation);
  // Comes after finish(), which sets the fields; closing the batch earlier would let components
  // awake without them.
  endBatch();
  return first ? first->ref() : Ref<SceneObject>();
}

Ref<SceneObject> Engine::instantiate(const std::string& templatePath, glm::vec3 position, glm::quat rotation,
                                     SceneObject* parent) {
  // This shared pointer keeps the template alive while the copy refers to it.
  auto tmpl = resources_.loadTemplate(templatePath);
  if (!tmpl) return {};
  return instantiate(*tmpl, position, rotation, parent);
}

}  // namespace engine
