/*
 * Feeds arbitrary bytes to the game's real readers and, for data and settings files, runs an
 * engine on the result. Each call builds its own session or engine, so no engine state passes from
 * one input to the next; only the temporary settings folder is kept. A reader's own refusal ends a
 * call normally, while other exceptions and broken promises are left to stop the process.
 */
#include "fuzz/FuzzTargets.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/data/DataJson.h"
#include "engine/data/Resources.h"
#include "engine/data/TemplateParser.h"
#include "menu/EmailPattern.h"
#include "platform/Environment.h"
#include "platform/RemoteConfig.h"
#include "session/GameSession.h"
#include "session/GameTypes.h"
#include "state/PWJSON.h"
#include "state/PWVersioning.h"
#include "state/ResourceRoot.h"
#include "views/PWTheming.h"

namespace fuzzing {

namespace {

// Only a name for the parser to report: the bytes are passed in memory.
constexpr const char* kFuzzedFile = "Fuzz/Input.json";

// Steps the engine without a launch: the fuzzed objects are all there is.
void twoFrames(engine::Engine& engine) {
  engine.frame(1.f / 60.f);
  engine.frame(1.f / 60.f);
}

// A resources folder holding only the settings document, made once per process and removed
// when it ends.
class DocumentFolder {
 public:
  // The process id keeps fuzzers running side by side from writing to the same folder.
  DocumentFolder()
      : root_(std::filesystem::temp_directory_path() / ("wobblet-fuzz-document-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(root_ / "Json");
  }
  // The error_code overload is used because an exception leaving a destructor would end the
  // process.
  ~DocumentFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  void write(std::string_view bytes) const {
    // Truncating keeps the tail of a longer earlier input out of this one, and binary mode leaves
    // the bytes unchanged. The temporary stream closes at the end of the statement, so the file is
    // complete before an engine reads it.
    std::ofstream(root_ / game::PWJSON::kDocument, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path root_;
};

}  // namespace

bool dataFile(std::string_view bytes) {
  game::SessionOptions options;
  options.resources = game::findResourceRoot();
  game::GameSession session(options);
  engine::Engine& engine = session.engine();
  engine::Resources& resources = engine.resources();
  std::optional<engine::Template> parsed;
  try {
    engine::TemplateParser parser(
        kFuzzedFile, resources.registry(), [&](const std::string& p) { return resources.loadMaterial(p); },
        [&](const std::string& p) { return resources.loadTemplateOrThrow(p); });
    parsed = parser.parse(engine::parseDataJson(kFuzzedFile, std::string(bytes)));
  } catch (const engine::LoadError&) {
    return false;  // refused with the file and the key: what a broken file should get
  }
  // Outside the try on purpose: a LoadError thrown from here on is not counted as a refusal.
  auto object = engine.instantiate(*parsed);
  twoFrames(engine);
  // The handle is asked again because the object may be gone after two frames. The frames that
  // follow run the engine past the destruction.
  if (auto* o = object.get()) engine.destroy(*o);
  twoFrames(engine);
  return true;
}

void settingsDocument(std::string_view bytes) {
  // Static, so the folder is made on the first input and reused until the process ends.
  static const DocumentFolder folder;
  folder.write(bytes);
  engine::EngineConfig config;
  config.resourceRoot = folder.root();
  config.registry = game::makeRegistry();
  engine::Engine engine(std::move(config));
  engine.services().provide<platform::Environment>(std::make_shared<platform::Environment>());
  auto& readers = engine.createObject("Readers");
  readers.addComponent<game::PWTheming>();
  readers.addComponent<game::PWVersioning>();
  twoFrames(engine);
}

bool remoteConfigAnswer(std::string_view bytes) {
  const std::string text(bytes);
  const platform::ParsedConfig parsed = platform::parseConfigDocument(text);
  // Aborting turns a broken promise into a crash, which the fuzzer reports along with the input.
  if (!parsed.error.empty() && !parsed.values.empty()) std::abort();  // a refused answer keeps no values
  // The result is dropped: the call only has to return, whatever the text.
  platform::retryAfterSeconds(text, std::chrono::system_clock::now());
  return parsed.error.empty();
}

bool emailTest(std::string_view bytes) { return game::IsEmailAddress(bytes); }

}  // namespace fuzzing
