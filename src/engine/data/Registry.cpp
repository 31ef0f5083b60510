/*
 * Stores the described component types and finds them by name or C++ type, giving nullptr for an
 * unknown one.
 */
#include "engine/data/Registry.h"

namespace engine {

const FieldInfo* TypeInfo::field(const std::string& fieldName) const {
  for (auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(const std::string& methodName) const {
  for (auto& m : methods)
    if (m.name == methodName) return &m;
  return nullptr;
}

void Registry::insert(TypeInfo info) {
  // Moved to the heap before it is indexed, so the pointers in both maps stay valid when types_
  // grows. Adding a name again redirects the lookup, while the older entry stays alive.
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  byName_[owned->name] = owned.get();
  byType_[owned->type] = owned.get();
  types_.push_back(std::move(owned));
}

const TypeInfo* Registry::byName(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::byType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine
