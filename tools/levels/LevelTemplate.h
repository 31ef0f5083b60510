#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "levels/LevelTable.h"

namespace leveldesign {

// The level template the game loads for a row: the round controller, the ring, the queue's
// head and the bits placed on the ring.
nlohmann::json levelTemplate(const LevelRow& row);
// The template as it is written to disk: two-space indents, a final newline.
std::string templateText(const LevelRow& row);
std::string templateFileName(int level);
// Writes every row's template into `folder`, which is made if missing.
void writeLevelTemplates(const std::vector<LevelRow>& rows, const std::filesystem::path& folder);

}  // namespace leveldesign
