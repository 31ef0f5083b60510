#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// A designer's curve: keys of (time, value), smoothly joined (each stretch eases in and out,
// so the curve is flat at every key); before the first key and after the last it holds.
// In data: [[0, 0.4], [1, 1]].
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<glm::vec2> keys);
  float evaluate(float time) const;
  bool empty() const { return keys_.empty(); }
  const std::vector<glm::vec2>& keys() const { return keys_; }

 private:
  std::vector<glm::vec2> keys_;  // sorted by time
};

}  // namespace engine
