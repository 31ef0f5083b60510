#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace layers {

// One `#include "folder/File.h"` line of a source file under src/.
struct Include {
  std::string file;    // relative to src/, e.g. "flow/PWGameManager.cpp"
  int line = 0;
  std::string target;  // as written, e.g. "views/PWAlertView.h"
};

// Floors from the ground up; folders on one floor may not include each other.
using Stack = std::vector<std::vector<std::string>>;

// Every quoted include of every .h and .cpp under root.
std::vector<Include> scanIncludes(const std::filesystem::path& root);

// "file:line: message" for each include of a folder that is not below the includer's,
// and for each folder that the stack does not name.
std::vector<std::string> upwardIncludes(const std::vector<Include>& includes, const Stack& stack);

// "a.h -> b.h -> a.h" for each loop of files that include each other.
std::vector<std::string> includeCycles(const std::vector<Include>& includes);

}  // namespace layers
