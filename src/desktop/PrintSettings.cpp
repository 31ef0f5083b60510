/*
 * Opens the store read-only with its messages going to err, and writes the JSON even when the exit
 * code is 1.
 */
#include "desktop/PrintSettings.h"

#include <nlohmann/json.hpp>

#include "engine/store/Store.h"

namespace desktop {

int printStoredSettings(const std::filesystem::path& storeFile, std::ostream& out, std::ostream& err) {
  auto store = engine::Store::openReadOnly(storeFile, [&err](const std::string& line) { err << line << "\n"; });
  out << store->toJson().dump(2) << "\n";
  return store->unreadable() ? 1 : 0;
}

}  // namespace desktop
