#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/data/MethodBinding.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Component;
class SceneObject;
class Registry;
struct MethodInfo;

// What a field check may consult while a data file is parsed.
struct CheckContext {
  const std::unordered_set<std::string>* ids = nullptr;  // object ids declared in the same file
  const Registry* registry = nullptr;
  std::function<MaterialRef(const std::string&)> material;  // nullptr when the material is missing
};

// The objects of one template or scene copy, by id, for resolving references.
struct RefScope {
  const std::unordered_map<std::string, SceneObject*>* ids = nullptr;
  std::function<MaterialRef(const std::string&)> material;
  SceneObject* object(const nlohmann::json& j) const;
};

std::string checkRef(const nlohmann::json& j, const CheckContext& ctx);
// A number that fits a float: not text, and within the float's range, so no value read
// from a file turns into infinity.
std::string checkFloat(const nlohmann::json& j);

// The values a number field accepts; a file with a value outside is refused at load.
struct Range {
  double low;
  double high;
  bool lowIncluded = true;  // false: the value must be above `low`
  std::string check(double v) const;
};
inline Range between(double low, double high) { return {low, high, true}; }
inline Range above(double low, double high) { return {low, high, false}; }
std::string checkMethodBinding(const nlohmann::json& j, const CheckContext& ctx);

void readMethodBinding(const nlohmann::json& j, MethodBinding& out, const RefScope& scope);

template <class T>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static std::string check(const nlohmann::json& j, const CheckContext&) { return j.is_boolean() ? "" : "expected true or false"; }
  static void read(const nlohmann::json& j, bool& out, const RefScope&) { out = j.get<bool>(); }
};

template <>
struct FieldCodec<int32_t> {
  static std::string check(const nlohmann::json& j, const CheckContext&) {
    if (!j.is_number_integer()) return "expected a whole number";
    // Read as unsigned when the parser found no sign, so 2^64 - 1 is not taken for -1.
    if (j.is_number_unsigned()) return j.get<uint64_t>() > uint64_t{std::numeric_limits<int32_t>::max()} ? "number out of range" : "";
    const auto v = j.get<int64_t>();
    return v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max() ? "number out of range" : "";
  }
  static void read(const nlohmann::json& j, int32_t& out, const RefScope&) { out = j.get<int32_t>(); }
};

template <>
struct FieldCodec<float> {
  static std::string check(const nlohmann::json& j, const CheckContext&) { return checkFloat(j); }
  static void read(const nlohmann::json& j, float& out, const RefScope&) { out = j.get<float>(); }
};

template <>
struct FieldCodec<std::string> {
  static std::string check(const nlohmann::json& j, const CheckContext&) { return j.is_string() ? "" : "expected a text"; }
  static void read(const nlohmann::json& j, std::string& out, const RefScope&) { out = j.get<std::string>(); }
};

template <int N>
struct VecCodec {
  static std::string check(const nlohmann::json& j, const CheckContext&) {
    if (!j.is_array() || j.size() != N) return "expected an array of " + std::to_string(N) + " numbers";
    for (size_t i = 0; i < j.size(); ++i)
      if (auto e = checkFloat(j[i]); !e.empty()) return "entry " + std::to_string(i) + ": " + e;
    return "";
  }
  template <class V>
  static void read(const nlohmann::json& j, V& out, const RefScope&) {
    for (int i = 0; i < N; ++i) out[i] = j[i].get<float>();
  }
};
template <>
struct FieldCodec<glm::vec2> : VecCodec<2> {};
template <>
struct FieldCodec<glm::vec3> : VecCodec<3> {};
template <>
struct FieldCodec<glm::vec4> : VecCodec<4> {};

template <>
struct FieldCodec<Ref<SceneObject>> {
  static std::string check(const nlohmann::json& j, const CheckContext& ctx) { return checkRef(j, ctx); }
  static void read(const nlohmann::json& j, Ref<SceneObject>& out, const RefScope& scope);
};

// A reference to a component: {"ref": id} names the object that carries it.
template <class C>
struct FieldCodec<Ref<C>> {
  static std::string check(const nlohmann::json& j, const CheckContext& ctx) { return checkRef(j, ctx); }
  static void read(const nlohmann::json& j, Ref<C>& out, const RefScope& scope) {
    SceneObject* o = scope.object(j);
    C* c = o ? o->template getComponent<C>() : nullptr;
    out = c ? c->template ref<C>() : Ref<C>();
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string check(const nlohmann::json& j, const CheckContext& ctx) {
    if (!j.is_array()) return "expected a list";
    for (size_t i = 0; i < j.size(); ++i)
      if (auto e = FieldCodec<T>::check(j[i], ctx); !e.empty()) return "entry " + std::to_string(i) + ": " + e;
    return "";
  }
  static void read(const nlohmann::json& j, std::vector<T>& out, const RefScope& scope) {
    out.assign(j.size(), T{});
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(j[i], out[i], scope);
  }
};

template <>
struct FieldCodec<MaterialRef> {
  static std::string check(const nlohmann::json& j, const CheckContext& ctx) {
    if (j.is_null()) return "";
    if (!j.is_string()) return "expected a material path";
    return ctx.material && ctx.material(j.get<std::string>()) ? "" : "missing material " + j.get<std::string>();
  }
  static void read(const nlohmann::json& j, MaterialRef& out, const RefScope& scope) {
    out = j.is_null() ? nullptr : scope.material(j.get<std::string>());
  }
};

template <>
struct FieldCodec<MethodBinding> {
  static std::string check(const nlohmann::json& j, const CheckContext& ctx) { return checkMethodBinding(j, ctx); }
  static void read(const nlohmann::json& j, MethodBinding& out, const RefScope& scope) { readMethodBinding(j, out, scope); }
};

}  // namespace engine
