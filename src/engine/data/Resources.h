#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Material.h"

namespace engine {

class Registry;
struct Template;
class Log;

// The game's data under resources/, loaded by resource path ("PW/PWCore/Bit_Fab" is
// resources/PW/PWCore/Bit_Fab.json). Parsed files are kept, so a template loads from disk once.
class Resources {
 public:
  Resources(std::filesystem::path root, const Registry& registry, Log& log);

  // nullptr when missing or broken; a broken file is logged with its error and then treated
  // as missing.
  std::shared_ptr<const Template> loadTemplate(const std::string& path);
  // The same, but a missing or broken file throws LoadError naming the file and the key.
  std::shared_ptr<const Template> loadTemplateOrThrow(const std::string& path);
  MaterialRef loadMaterial(const std::string& path);
  // The raw bytes of a resource file (documents, data files); nullopt when it cannot be used,
  // with the reason in `problem` when given: missing, a folder, not a plain file (a FIFO or
  // a device, which would hang the game), larger than DataLimits allows, or unreadable.
  std::optional<std::string> readFile(const std::string& pathWithExtension, std::string* problem = nullptr) const;
  // The file behind a resource path; throws Error for a path that leaves resources/.
  std::filesystem::path fileFor(const std::string& path, const std::string& extension) const;
  bool exists(const std::string& path) const;
  // Why loadTemplate gave nullptr for this path, or empty when it did not.
  std::string problemWith(const std::string& path) const;

  const std::filesystem::path& root() const { return root_; }
  const Registry& registry() const { return registry_; }

 private:
  std::shared_ptr<const Template> parseFile(const std::string& path);

  std::filesystem::path root_;
  const Registry& registry_;
  Log& log_;
  std::map<std::string, std::shared_ptr<const Template>> templates_;  // nullptr: missing or broken
  std::map<std::string, MaterialRef> materials_;
  std::map<std::string, std::string> problems_;  // the load error of each broken template
  std::vector<std::string> loading_;  // templates being parsed, to refuse one that includes itself
};

}  // namespace engine
