#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

// The platform services the game reaches through its components. The engine knows none of
// their types: each is registered under its interface and looked up by it.
class Services {
 public:
  template <class I>
  void provide(std::shared_ptr<I> service) {
    byType_[std::type_index(typeid(I))] = std::move(service);
  }
  template <class I>
  I* get() const {
    auto it = byType_.find(std::type_index(typeid(I)));
    return it == byType_.end() ? nullptr : static_cast<I*>(it->second.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> byType_;
};

}  // namespace engine
