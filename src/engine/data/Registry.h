#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/FieldCodec.h"
#include "engine/scene/Component.h"

namespace engine {

struct FieldInfo {
  std::string name;
  std::function<std::string(const nlohmann::json&, const CheckContext&)> check;  // error text, or empty
  std::function<void(Component&, const nlohmann::json&, const RefScope&)> set;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;
};

// What the data files may say about one component class: its name, its public fields in
// declaration order and the press operations a button may bind to.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  bool wantsUpdate = false;

  const FieldInfo* field(const std::string& fieldName) const;
  const MethodInfo* method(const std::string& methodName) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  // The member may belong to a base class of T, so a field shared by many classes is
  // declared once and still described by each of them in its own order.
  template <class V, class Owner>
    requires std::is_base_of_v<Owner, T>
  TypeBuilder& field(const std::string& name, V Owner::*member) {
    info_.fields.push_back({name, [](const nlohmann::json& j, const CheckContext& ctx) { return FieldCodec<V>::check(j, ctx); },
                            [member](Component& c, const nlohmann::json& j, const RefScope& scope) {
                              FieldCodec<V>::read(j, static_cast<T&>(c).*member, scope);
                            }});
    return *this;
  }
  // A number field whose value in a file must lie within `range`.
  template <class V>
  TypeBuilder& field(const std::string& name, V T::*member, Range range) {
    static_assert(std::is_arithmetic_v<V>, "a range applies to a number field");
    field(name, member);
    auto plain = std::move(info_.fields.back().check);
    info_.fields.back().check = [plain, range](const nlohmann::json& j, const CheckContext& ctx) {
      if (auto e = plain(j, ctx); !e.empty()) return e;
      return range.check(j.get<double>());
    };
    return *this;
  }
  TypeBuilder& method(const std::string& name, void (T::*fn)()) {
    info_.methods.push_back({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

// Every component class the data files may name. Built once at start-up and then only read,
// so engines running side by side can share one.
class Registry {
 public:
  // T provides `static void describe(TypeBuilder<T>&)`.
  template <class T>
  void add(const std::string& name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.make = [] { return std::make_shared<T>(); };
    // Only classes that declare their own update are visited every frame.
    info.wantsUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    TypeBuilder<T> builder(info);
    T::describe(builder);
    insert(std::move(info));
  }

  const TypeInfo* byName(const std::string& name) const;
  const TypeInfo* byType(std::type_index type) const;

 private:
  void insert(TypeInfo info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace engine
