#pragma once
#include <filesystem>

namespace support {

// The checkout the tests were built from: level tables, solutions and the sources themselves.
inline const std::filesystem::path kSourceTree{WOBBLET_SOURCE_DIR};

}  // namespace support
