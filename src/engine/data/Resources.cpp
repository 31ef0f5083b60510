/*
 * Finds, reads and caches templates and materials under the resource root. A template request
 * passes from loadTemplate through loadTemplateOrThrow to parseFile, whose parser calls back into
 * this class for materials and nested templates. Failures are cached as null entries, so
 * loadTemplate and loadMaterial do not retry a path that failed. The caches and the loading_ stack
 * change during a load without a lock, so loads on one instance must not overlap between threads.
 */
#include "engine/data/Resources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Error.h"
#include "engine/Log.h"
#include "engine/data/DataJson.h"
#include "engine/data/DataLimits.h"
#include "engine/data/TemplateParser.h"

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path root, const Registry& registry, Log& log)
    : root_(std::move(root)), registry_(registry), log_(log) {}

// Judges the text alone, without touching the disk: "PW/X" passes, while "/PW/X", "PW//X", "./X"
// and "PW/../X" are refused.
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
  // The path is tested first because fileFor throws on a bad one, and the error code form keeps
  // the file test from throwing as well.
  return safeResourcePath(path) && fs::is_regular_file(fileFor(path, ".json"), ec);
}

// Why the file cannot be read as a resource, or empty when it can. Looked at before opening,
// since opening a FIFO blocks and a device never ends.
static std::string resourceFileProblem(const fs::path& file, uintmax_t& size) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  // Tested before ec, since a missing file may set ec too and would then get the less precise
  // message.
  if (status.type() == fs::file_type::not_found) return "missing resource";
  if (ec) return "cannot be read: " + ec.message();
  if (status.type() == fs::file_type::directory) return "is a folder, not a file";
  if (status.type() != fs::file_type::regular) return "is not a plain file (a FIFO, a device or a socket)";
  size = fs::file_size(file, ec);
  if (ec) return "cannot be read: " + ec.message();
  // A file of exactly 16777216 bytes (16 << 20) is still accepted.
  if (size > DataLimits::kMaxFileBytes)
    return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(DataLimits::kMaxFileBytes) +
           " a data file may have";
  return "";
}

std::optional<std::string> Resources::readFile(const std::string& pathWithExtension, std::string* problem) const {
  const fs::path file = fileFor(pathWithExtension, "");
  uintmax_t size = 0;
  std::string why = resourceFileProblem(file, size);
  std::string bytes;
  if (why.empty()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) why = std::string("cannot be read: ") + std::strerror(errno);
    bytes.resize(static_cast<size_t>(size));
    // The file may shrink after it was measured. If 100 bytes were expected and 60 came, the
    // reason reads "it ended after 60 of 100 bytes" and the partial data is dropped.
    if (in && !in.read(bytes.data(), static_cast<std::streamsize>(size)))
      why = "cannot be read: it ended after " + std::to_string(in.gcount()) + " of " + std::to_string(size) + " bytes";
  }
  if (why.empty()) return bytes;
  if (problem) *problem = why;
  return std::nullopt;
}

std::shared_ptr<const Template> Resources::parseFile(const std::string& path) {
  const std::string file = path + ".json";
  std::string problem;
  auto text = readFile(file, &problem);
  if (!text) throw LoadError(file + ": " + problem);
  // When A copies B and B copies A, loading_ holds A and B as A is asked for again. The cache
  // cannot catch this, because A is stored there only after its parse ends.
  if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
    throw LoadError(file + ": the template includes itself");
  // With 16 templates already being parsed, one more nested inside them is refused.
  if (loading_.size() >= DataLimits::kMaxTemplateNesting)
    throw LoadError(file + ": templates copy templates more than " + std::to_string(DataLimits::kMaxTemplateNesting) +
                    " deep");
  loading_.push_back(path);
  // Pops the path even when the parser throws; a leftover entry would make the next load of that
  // template look like it includes itself.
  struct PopOnExit {
    std::vector<std::string>& stack;
    ~PopOnExit() { stack.pop_back(); }
  } pop{loading_};
  TemplateParser parser(
      file, registry_, [this](const std::string& p) { return loadMaterial(p); },
      [this](const std::string& p) { return loadTemplateOrThrow(p); });
  return std::make_shared<const Template>(parser.parse(parseDataJson(file, *text)));
}

std::shared_ptr<const Template> Resources::loadTemplateOrThrow(const std::string& path) {
  if (!safeResourcePath(path)) throw LoadError(path + ": resource path must be relative and stay inside resources/");
  // A null entry does not count as a hit: the file is parsed again, so this caller gets the error
  // thrown instead of a null pointer.
  if (auto it = templates_.find(path); it != templates_.end() && it->second) return it->second;
  auto parsed = parseFile(path);
  templates_[path] = parsed;
  return parsed;
}

std::shared_ptr<const Template> Resources::loadTemplate(const std::string& path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  std::shared_ptr<const Template> result;
  // Only LoadError becomes a null result. Other exceptions pass to the caller, and nothing is
  // cached for the path.
  try {
    result = loadTemplateOrThrow(path);
  } catch (const LoadError& e) {
    log_.problem("Resources", e.what());
    problems_[path] = e.what();
  }
  templates_[path] = result;  // a broken file is reported once and then stays missing
  return result;
}

std::string Resources::problemWith(const std::string& path) const {
  auto it = problems_.find(path);
  return it == problems_.end() ? "" : it->second;
}

MaterialRef Resources::loadMaterial(const std::string& path) {
  if (auto it = materials_.find(path); it != materials_.end()) return it->second;
  MaterialRef result;
  try {
    // A refused path or unreadable file gives a null material without a log line; only a file that
    // was read but could not be used is logged below.
    auto text = safeResourcePath(path) ? readFile(path + ".json") : std::nullopt;
    if (text) {
      const auto j = parseDataJson(path + ".json", *text);
      auto material = std::make_shared<Material>();
      material->path = path;
      const auto& c = j.at("color");
      // Missing entries become 1, so [0.2, 0.4, 0.6] gets a fourth value of 1, and entries after
      // the fourth are ignored.
      for (int i = 0; i < 4; ++i) material->color[i] = i < static_cast<int>(c.size()) ? c[i].get<float>() : 1.f;
      result = material;
    }
  } catch (const std::exception& e) {
    log_.write("Resources", path + ".json: not a material: " + e.what());
  }
  // Null is stored too, so a bad material is read and logged only once.
  materials_[path] = result;
  return result;
}


}  // namespace engine
