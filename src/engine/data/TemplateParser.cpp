/*
 * Checks a JSON document and builds a Template from it, throwing LoadError at the first fault. It
 * takes two passes: collectIds gathers the ids of the whole document, then parseObject walks the
 * same tree and builds the specs, so a field check may meet an id that is declared further down.
 * Objects that copy another template go through parseInstance, which gets that template from the
 * loader passed to the constructor. The id set and the object count build up and are not reset, so
 * each document needs a parser of its own.
 */
#include "engine/data/TemplateParser.h"

#include "engine/Error.h"
#include "engine/data/DataLimits.h"
#include "engine/data/Registry.h"

namespace engine {

using nlohmann::json;

TemplateParser::TemplateParser(std::string file, const Registry& registry,
                               std::function<MaterialRef(const std::string&)> material, NestedLoader nested)
    : file_(std::move(file)), registry_(registry), nested_(std::move(nested)) {
  // checks_ holds the address of the set, which is still empty here and is filled by collectIds
  // before the first field check. A copied parser's checks_ would still point at the set of the
  // one it came from.
  checks_.ids = &ids_;
  checks_.registry = &registry_;
  checks_.material = std::move(material);
}

void TemplateParser::fail(const std::string& at, const std::string& message) const {
  throw LoadError(file_ + ": " + (at.empty() ? "/" : at) + ": " + message);
}

// Copies of copies multiply: a handful of small files could otherwise ask for billions of objects.
void TemplateParser::countObjects(size_t count, const std::string& at) {
  objects_ += count;
  if (objects_ > DataLimits::kMaxTemplateObjects)
    fail(at, "a copy would make more than " + std::to_string(DataLimits::kMaxTemplateObjects) + " objects");
}

Template TemplateParser::parse(const json& document) {
  Template result;
  result.path = file_;
  if (!document.is_object()) fail("", "expected an object");
  if (document.contains("objects")) {
    for (auto& [key, value] : document.items())
      if (key != "objects" && key != "scene") fail("/" + key, "unknown key");
    const json& objects = document["objects"];
    if (!objects.is_array()) fail("/objects", "expected a list of objects");
    for (size_t i = 0; i < objects.size(); ++i) collectIds(objects[i], "/objects/" + std::to_string(i));
    for (size_t i = 0; i < objects.size(); ++i)
      result.roots.push_back(parseObject(objects[i], "/objects/" + std::to_string(i)));
  } else {
    // Without an objects list the document itself is the single root, and its paths start from the
    // empty string: its first child is /children/0.
    collectIds(document, "");
    result.roots.push_back(parseObject(document, ""));
  }
  result.objectCount = objects_;
  return result;
}

void TemplateParser::collectIds(const json& object, const std::string& at) {
  if (!object.is_object()) fail(at, "expected an object");
  if (object.contains("id")) {
    if (!object["id"].is_string()) fail(at + "/id", "expected a text");
    if (!ids_.insert(object["id"].get<std::string>()).second) fail(at + "/id", "duplicate id");
  }
  // Malformed children are passed over here because parseObject reports them; beside a template
  // key, parseInstance rejects children altogether.
  if (object.contains("children") && object["children"].is_array() && !object.contains("template"))
    for (size_t i = 0; i < object["children"].size(); ++i)
      collectIds(object["children"][i], at + "/children/" + std::to_string(i));
}

glm::vec3 TemplateParser::vec3At(const json& object, const char* key, glm::vec3 fallback, const std::string& at) {
  if (!object.contains(key)) return fallback;
  const json& v = object[key];
  if (auto e = FieldCodec<glm::vec3>::check(v, checks_); !e.empty()) fail(at + "/" + key, e);
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Gives an empty text for a missing key and for a value of another type alike, so callers rule out
// the wrong type beforehand: collectIds for id, parseObject for name and tag.
static std::string textAt(const json& object, const char* key) {
  return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : "";
}

ObjectSpec TemplateParser::parseObject(const json& object, const std::string& at) {
  ObjectSpec spec;
  spec.id = textAt(object, "id");
  spec.position = vec3At(object, "position", spec.position, at);
  spec.euler = vec3At(object, "rotation", spec.euler, at);
  spec.scale = vec3At(object, "scale", spec.scale, at);
  for (const char* key : {"name", "tag"})
    if (object.contains(key) && !object[key].is_string()) fail(at + "/" + key, "expected a text");
  spec.name = textAt(object, "name");
  spec.tag = textAt(object, "tag");
  if (object.contains("active")) {
    if (!object["active"].is_boolean()) fail(at + "/active", "expected true or false");
    spec.active = object["active"].get<bool>();
  }
  // A copy returns before the count below, since parseInstance adds the whole copied template,
  // root included. One plain root holding three copies of a ten-object template comes to 1 + 3 *
  // 10 = 31.
  if (object.contains("template")) {
    parseInstance(object, at, spec);
    return spec;
  }
  countObjects(1, at);
  static const std::unordered_set<std::string> known = {"id",       "name",       "tag",        "active",
                                                         "position", "rotation",   "scale",      "components",
                                                         "children"};
  for (auto& [key, value] : object.items())
    if (!known.count(key)) fail(at + "/" + key, "unknown key");
  if (object.contains("components")) {
    const json& list = object["components"];
    if (!list.is_array()) fail(at + "/components", "expected a list");
    for (size_t i = 0; i < list.size(); ++i)
      spec.components.push_back(parseComponent(list[i], at + "/components/" + std::to_string(i), false, ""));
  }
  if (object.contains("children")) {
    const json& list = object["children"];
    if (!list.is_array()) fail(at + "/children", "expected a list");
    for (size_t i = 0; i < list.size(); ++i)
      spec.children.push_back(parseObject(list[i], at + "/children/" + std::to_string(i)));
  }
  return spec;
}

// The components a copy's root ends up with: its own, or those of the template it copies.
static bool rootCarries(const Template& tmpl, const TypeInfo* type) {
  if (tmpl.roots.empty()) return false;
  const ObjectSpec& root = tmpl.roots.front();
  // A copy has no components of its own, as parseInstance rejects that key, so the answer lies
  // with the template it copies, however long the chain.
  if (root.instanceOf) return rootCarries(*root.instanceOf, type);
  for (const ComponentSpec& c : root.components)
    if (c.type == type) return true;
  return false;
}

void TemplateParser::parseInstance(const json& object, const std::string& at, ObjectSpec& spec) {
  static const std::unordered_set<std::string> known = {"id",       "name",     "tag",   "active",
                                                         "position", "rotation", "scale", "template", "set"};
  for (auto& [key, value] : object.items())
    if (!known.count(key)) fail(at + "/" + key, "unknown key");
  if (!object["template"].is_string()) fail(at + "/template", "expected a resource path");
  // The inner message is kept whole behind this file's place, giving for example "A.json:
  // /children/0/template: B.json: /id: duplicate id".
  try {
    spec.instanceOf = nested_(object["template"].get<std::string>());
  } catch (const LoadError& e) {
    fail(at + "/template", e.what());
  }
  if (!spec.instanceOf) fail(at + "/template", "missing template " + object["template"].get<std::string>());
  countObjects(spec.instanceOf->objectCount, at + "/template");
  if (!object.contains("set")) return;
  const json& set = object["set"];
  if (!set.is_object()) fail(at + "/set", "expected an object of component type to field values");
  // items() goes through the keys in sorted order, so the overrides follow the alphabetical order
  // of the type names, not the order in the file.
  for (auto& [typeName, values] : set.items()) {
    spec.overrides.push_back(parseComponent(values, at + "/set/" + typeName, true, typeName));
    // Values for a component the copy lacks would silently go nowhere.
    if (!rootCarries(*spec.instanceOf, spec.overrides.back().type))
      fail(at + "/set/" + typeName, "the copy of " + object["template"].get<std::string>() + " has no " + typeName);
  }
}

ComponentSpec TemplateParser::parseComponent(const json& component, const std::string& at, bool typeFromKey,
                                             const std::string& typeName) {
  if (!component.is_object()) fail(at, "expected an object");
  std::string name = typeName;
  if (!typeFromKey) {
    if (!component.contains("type") || !component["type"].is_string()) fail(at + "/type", "missing component type");
    name = component["type"].get<std::string>();
  }
  ComponentSpec spec;
  spec.type = registry_.byName(name);
  if (!spec.type) fail(typeFromKey ? at : at + "/type", "unknown type '" + name + "'");
  for (auto& [key, value] : component.items()) {
    // In a set block the type is the key outside, so a key named type inside it is looked up as a
    // field.
    if (!typeFromKey && key == "type") continue;
    // This comes before the field lookup, so enabled sets the component's own switch even if the
    // type has a field of that name.
    if (key == "enabled") {
      if (!value.is_boolean()) fail(at + "/enabled", "expected true or false");
      spec.enabled = value.get<bool>();
      continue;
    }
    const FieldInfo* field = spec.type->field(key);
    if (!field) fail(at + "/" + key, "unknown field '" + name + "." + key + "'");
    if (auto e = field->check(value, checks_); !e.empty()) fail(at + "/" + key, e);
    // Only fields the document names are stored, as checked but still unconverted JSON.
    spec.values.emplace_back(field, value);
  }
  return spec;
}

}  // namespace engine
