#pragma once
#include <cstddef>

namespace engine {

// How far a data file may go before the loader refuses it. Each is far above what the game's
// own files use (nesting 12, three templates deep, a few hundred objects, 45 KB), and low
// enough that a hostile file is refused before it can exhaust the stack or the memory.
struct DataLimits {
  static constexpr size_t kMaxFileBytes = 16u << 20;      // one data file
  static constexpr size_t kMaxJsonDepth = 64;             // objects and lists inside each other
  static constexpr size_t kMaxTemplateNesting = 16;       // templates copying templates
  static constexpr size_t kMaxTemplateObjects = 100000;   // objects one copy of a template makes
};

}  // namespace engine
