#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Parses the text of a data file. Every fault (malformed text, a number too large for a
// double, nesting deeper than DataLimits allows) throws LoadError naming the file and the
// key where it was met, e.g. "PW/X.json: /components/0/radius: number out of range".
nlohmann::json parseDataJson(const std::string& file, const std::string& text);

}  // namespace engine
