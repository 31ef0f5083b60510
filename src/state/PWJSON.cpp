/*
 * Loads the settings document from the resources, keeps its raw text in JSONStringS, and parses
 * that text anew on each read; writing goes to a file near the store and leaves the kept text
 * alone.
 */
#include "state/PWJSON.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "platform/Environment.h"

namespace game {

bool PWJSON::readsTheResource() const {
#ifndef NDEBUG
  return true;
#else
  // In a build with NDEBUG, no environment service or a platform of Other means the resource is
  // not read, and ReadJSONFromFile falls back on the kept text.
  auto* environment = engine_.services().get<platform::Environment>();
  return environment && environment->platform() != platform::Platform::Other;
#endif
}

nlohmann::json PWJSON::ReadJSONFromFile() {
  if (readsTheResource()) {
    auto text = engine_.resources().readFile(kDocument);
    if (!text) {
      engine_.log().write("PWJSON", std::string(kDocument) + ": missing; using the built-in defaults");
      return nlohmann::json::object();
    }
    JSONStringS = *text;
  } else if (JSONStringS.empty()) {
    // Other platforms read only what an earlier read cached.
    return nlohmann::json::object();
  }
  auto document = nlohmann::json::parse(JSONStringS, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    engine_.log().write("PWJSON", std::string(kDocument) + ": not a JSON object; using the built-in defaults");
    return nlohmann::json::object();
  }
  return document;
}

void PWJSON::WriteJSONToFile(const std::string& nodeString) {
  const auto& storeFile = engine_.store().file();
  if (storeFile.empty()) {
    engine_.log().write("PWJSON", "no data folder in this run; the document is not written");
    return;
  }
  const auto file = storeFile.parent_path() / "Resources" / kDocument;
  std::error_code ec;
  // ec is not checked: a folder that cannot be made shows up as a failed open, which the test on
  // out logs.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::trunc);
  out << nodeString;
  if (!out) engine_.log().write("PWJSON", "cannot write " + file.string());
}

}  // namespace game
