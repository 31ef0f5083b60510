/*
 * Reads the settings file anew on each call and hands back a copy of one section, sending every
 * failure through one helper that logs the reason and returns an empty object.
 */
#include "state/BuildSettings.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace game {

nlohmann::json BuildSettings::section(engine::Engine& engine, const std::string& name) {
  auto fail = [&](const std::string& why) {
    engine.log().write("BuildSettings", std::string(kFile) + ": " + why + "; using the built-in defaults");
    return nlohmann::json::object();
  };
  std::optional<std::string> text;
  try {
    text = engine.resources().readFile(kFile);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  if (!text) return fail("missing");
  // With exceptions off, broken text comes back as a discarded value, which the next check turns
  // into a logged failure.
  const auto document = nlohmann::json::parse(*text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return fail("not a JSON object");
  if (!document.contains(name)) return fail("no section \"" + name + "\"");
  if (!document[name].is_object()) return fail("section \"" + name + "\" is not an object");
  return document[name];
}

}  // namespace game
