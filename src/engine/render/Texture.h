#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A picture made at run time (a screenshot), shown by an Image in place of its sprite:
// 24-bit RGB, rows from the top.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

}  // namespace engine
