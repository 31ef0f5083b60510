#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/FieldCodec.h"
#include "engine/data/Template.h"

namespace engine {

class Registry;

// Turns the JSON of one template or scene file into a checked Template. Every fault (an
// unknown type, field, method or key, a wrong value, a dangling reference) throws LoadError
// with the file and the key, e.g. "PW/X.json: /children/0/components/1/radius: expected a number".
class TemplateParser {
 public:
  using NestedLoader = std::function<std::shared_ptr<const Template>(const std::string& path)>;
  TemplateParser(std::string file, const Registry& registry, std::function<MaterialRef(const std::string&)> material,
                 NestedLoader nested);

  Template parse(const nlohmann::json& document);

 private:
  void collectIds(const nlohmann::json& object, const std::string& at);
  ObjectSpec parseObject(const nlohmann::json& object, const std::string& at);
  void parseInstance(const nlohmann::json& object, const std::string& at, ObjectSpec& spec);
  ComponentSpec parseComponent(const nlohmann::json& component, const std::string& at, bool typeFromKey,
                               const std::string& typeName);
  glm::vec3 vec3At(const nlohmann::json& object, const char* key, glm::vec3 fallback, const std::string& at);
  void countObjects(size_t count, const std::string& at);
  [[noreturn]] void fail(const std::string& at, const std::string& message) const;

  std::string file_;
  const Registry& registry_;
  std::unordered_set<std::string> ids_;
  CheckContext checks_;
  NestedLoader nested_;
  size_t objects_ = 0;
};

}  // namespace engine
