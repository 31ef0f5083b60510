#include "engine/data/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/Error.h"
#include "engine/Log.h"
#include "engine/data/TemplateParser.h"

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path root, const Registry& registry, Log& log)
    : root_(std::move(root)), registry_(registry), log_(log) {}

static bool safeResourcePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::stringstream parts(path);
  for (std::string part; std::getline(parts, part, '/');)
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

fs::path Resources::fileFor(const std::string& path, const std::string& extension) const {
  if (!safeResourcePath(path)) throw Error("resource path '" + path + "' must be relative and stay inside resources/");
  return root_ / (path + extension);
}

bool Resources::exists(const std::string& path) const {
  std::error_code ec;
  return safeResourcePath(path) && fs::is_regular_file(fileFor(path, ".json"), ec);
}

std::optional<std::string> Resources::readFile(const std::string& pathWithExtension) const {
  std::ifstream in(fileFor(pathWithExtension, ""), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

static nlohmann::json parseJson(const std::string& file, const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw LoadError(file + ": malformed JSON at byte " + std::to_string(e.byte) + ": " + e.what());
  }
}

std::shared_ptr<const Template> Resources::parseFile(const std::string& path) {
  const std::string file = path + ".json";
  auto text = readFile(file);
  if (!text) throw LoadError(file + ": missing resource");
  if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
    throw LoadError(file + ": the template includes itself");
  loading_.push_back(path);
  struct PopOnExit {
    std::vector<std::string>& stack;
    ~PopOnExit() { stack.pop_back(); }
  } pop{loading_};
  TemplateParser parser(
      file, registry_, [this](const std::string& p) { return loadMaterial(p); },
      [this](const std::string& p) { return loadTemplateOrThrow(p); });
  return std::make_shared<const Template>(parser.parse(parseJson(file, *text)));
}

std::shared_ptr<const Template> Resources::loadTemplateOrThrow(const std::string& path) {
  if (!safeResourcePath(path)) throw LoadError(path + ": resource path must be relative and stay inside resources/");
  if (auto it = templates_.find(path); it != templates_.end() && it->second) return it->second;
  auto parsed = parseFile(path);
  templates_[path] = parsed;
  return parsed;
}

std::shared_ptr<const Template> Resources::loadTemplate(const std::string& path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  std::shared_ptr<const Template> result;
  try {
    result = loadTemplateOrThrow(path);
  } catch (const LoadError& e) {
    log_.write("Resources", e.what());
  }
  templates_[path] = result;  // a broken file is reported once and then stays missing
  return result;
}

MaterialRef Resources::loadMaterial(const std::string& path) {
  if (auto it = materials_.find(path); it != materials_.end()) return it->second;
  MaterialRef result;
  try {
    auto text = safeResourcePath(path) ? readFile(path + ".json") : std::nullopt;
    if (text) {
      const auto j = parseJson(path + ".json", *text);
      auto material = std::make_shared<Material>();
      material->path = path;
      const auto& c = j.at("color");
      for (int i = 0; i < 4; ++i) material->color[i] = i < static_cast<int>(c.size()) ? c[i].get<float>() : 1.f;
      result = material;
    }
  } catch (const std::exception& e) {
    log_.write("Resources", path + ".json: not a material: " + e.what());
  }
  materials_[path] = result;
  return result;
}


}  // namespace engine
