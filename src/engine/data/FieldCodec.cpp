/*
 * Checks and reads the values in data files that need more than a plain JSON conversion: object
 * references, number limits and method bindings. Each check returns an error text, empty when the
 * value is good. The reads take a RefScope holding the live objects of one copy and rely on the
 * matching check having passed. MethodBinding::invoke later acts on the names that
 * readMethodBinding stored.
 */
#include "engine/data/FieldCodec.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/data/Registry.h"
#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// An unknown id gives nullptr, just as null does, but an object without "ref" makes at() throw, so
// checkRef has to come first.
SceneObject* RefScope::object(const nlohmann::json& j) const {
  if (j.is_null() || !ids) return nullptr;
  auto it = ids->find(j.at("ref").get<std::string>());
  return it == ids->end() ? nullptr : it->second;
}

std::string checkFloat(const nlohmann::json& j) {
  if (!j.is_number()) return "expected a number";
  // Compared as a double before any narrowing: 1e39 is a finite double but lies above the float
  // maximum of about 3.4e38, so it is refused.
  const double v = j.get<double>();
  return std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max() ? "" : "number out of range";
}

static std::string rangeNumber(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

std::string Range::check(double v) const {
  // NaN fails these comparisons and is refused. With above(0, 10), the value 0 gives "must be
  // above 0 and at most 10, not 0", while between(0, 10) accepts it.
  const bool fits = (lowIncluded ? v >= low : v > low) && v <= high;
  if (fits) return "";
  return "must be " + std::string(lowIncluded ? "from " : "above ") + rangeNumber(low) +
         (lowIncluded ? " to " : " and at most ") + rangeNumber(high) + ", not " + rangeNumber(v);
}

std::string checkRef(const nlohmann::json& j, const CheckContext& ctx) {
  if (j.is_null()) return "";
  if (!j.is_object() || j.size() != 1 || !j.contains("ref") || !j["ref"].is_string())
    return "expected {\"ref\": \"<id>\"} or null";
  const auto id = j["ref"].get<std::string>();
  // Without an id set every non-null reference is refused.
  if (!ctx.ids || !ctx.ids->count(id)) return "reference to unknown id '" + id + "'";
  return "";
}

void FieldCodec<Ref<SceneObject>>::read(const nlohmann::json& j, Ref<SceneObject>& out, const RefScope& scope) {
  SceneObject* o = scope.object(j);
  out = o ? o->ref() : Ref<SceneObject>();
}

static bool splitMethod(const std::string& full, std::string& cls, std::string& method) {
  // Splits at the first dot, so "A.B.C" gives class "A" and method "B.C"; ".B" and "A." are
  // refused because one side is empty.
  const auto dot = full.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == full.size()) return false;
  cls = full.substr(0, dot);
  method = full.substr(dot + 1);
  return true;
}

// What a button may do to a scene object itself, without a component of its own.
static bool isObjectOperation(const std::string& cls, const std::string& method) {
  return cls == "SceneObject" && (method == "Activate" || method == "Deactivate" || method == "Destroy");
}

std::string checkMethodBinding(const nlohmann::json& j, const CheckContext& ctx) {
  if (!j.is_object() || !j.contains("target") || !j.contains("call") || !j["call"].is_string())
    return "expected {\"target\": {\"ref\": \"<id>\"}, \"call\": \"Class.Method\"}";
  if (auto e = checkRef(j["target"], ctx); !e.empty()) return "target: " + e;
  std::string cls, method;
  if (!splitMethod(j["call"].get<std::string>(), cls, method)) return "call must read Class.Method";
  if (isObjectOperation(cls, method)) return "";
  if (cls == "SceneObject") return "unknown method 'SceneObject." + method + "' (Activate, Deactivate or Destroy)";
  const TypeInfo* type = ctx.registry ? ctx.registry->byName(cls) : nullptr;
  if (!type) return "unknown type '" + cls + "'";
  if (!type->method(method)) return "unknown method '" + cls + "." + method + "'";
  return "";
}

void readMethodBinding(const nlohmann::json& j, MethodBinding& out, const RefScope& scope) {
  SceneObject* o = scope.object(j["target"]);
  out.target = o ? o->ref() : Ref<SceneObject>();
  std::string method;
  // The result can be ignored because checkMethodBinding refuses a text that does not split.
  splitMethod(j["call"].get<std::string>(), out.className, method);
  out.methodName = method;
}

void MethodBinding::invoke() const {
  SceneObject* o = target.lock();
  if (!o) return;
  if (className == "SceneObject") {
    // The check lets only three names through, so what is not Destroy is Activate or Deactivate.
    if (methodName == "Destroy") o->engine().destroy(*o);
    else o->setActive(methodName == "Activate");
    return;
  }
  for (auto& c : o->components()) {
    if (c->className() != className) continue;
    // Name lookup through the component's own type description.
    if (const MethodInfo* m = c->typeInfo() ? c->typeInfo()->method(methodName) : nullptr) m->call(*c);
    // Only the first component of the class is tried, and the loop ends before it could step on
    // through a list the call may have changed.
    return;
  }
}

}  // namespace engine
