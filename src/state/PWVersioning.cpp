/*
 * Builds the version texts at start, one from the settings document and the others from the
 * platform service, with defaults standing in for whatever is absent.
 */
#include "state/PWVersioning.h"

#include "engine/data/Registry.h"

#include "state/PWJSON.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "platform/Environment.h"

namespace game {

void PWVersioning::describe(engine::TypeBuilder<PWVersioning>& t) {
  t.field("DEBUG_MODE", &PWVersioning::DEBUG_MODE)
      .field("coreV", &PWVersioning::coreV)
      .field("gameV", &PWVersioning::gameV)
      .field("version", &PWVersioning::version);
}

void PWVersioning::start() {
  copyDebugFlag();
  trace("Start");
  const auto document = PWJSON(engine()).ReadJSONFromFile();
  const auto versioning = document.value("Versioning", nlohmann::json::object());
  // Versioning may be present but not an object, so its kind is checked before the lookup; when a
  // check fails, coreV keeps its earlier value.
  if (versioning.is_object() && versioning.contains("coreV") && versioning["coreV"].is_string())
    coreV = versioning["coreV"].get<std::string>();
  auto* environment = services().get<platform::Environment>();
  // An appVersion of "1.2.0" gives "v1.2.0"; with no service, a default-built Environment supplies
  // the number.
  gameV = "v" + (environment ? environment->appVersion() : platform::Environment().appVersion());
  version = gameV;
}

}  // namespace game
