#pragma once
#include <filesystem>
#include <ostream>

namespace desktop {

// --print-settings: every stored setting of the store file as JSON on `out`. Reads only:
// creates no folder or file and moves nothing, so it works beside a running game and on a
// read-only folder. Returns the exit code, 1 when a file is there but cannot be read.
int printStoredSettings(const std::filesystem::path& storeFile, std::ostream& out, std::ostream& err);

}  // namespace desktop
