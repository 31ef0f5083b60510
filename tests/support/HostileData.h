#pragma once
#include <string>

namespace testsupport {

// A template file whose children nest `depth` objects deep: {"children": [{"children": [ ... {} ]}]}.
inline std::string nestedChildren(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"children": [)";
  text += "{}";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

}  // namespace testsupport
