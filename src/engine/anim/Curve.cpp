/*
 * Evaluates keyed curves and reads them from JSON. Reading goes through the sorting constructor,
 * so data may list keys in any order, and evaluate can rely on the order for its binary search.
 */
#include "engine/anim/Curve.h"

#include "engine/anim/CurveCodec.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<glm::vec2> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
}

float Curve::evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  if (time <= keys_.front().x) return keys_.front().y;
  if (time >= keys_.back().x) return keys_.back().y;
  // The returns above leave time strictly between the first and last key, so next always has a key
  // before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, glm::vec2 k) { return t < k.x; });
  const glm::vec2 b = *next, a = *(next - 1);
  const float span = b.x - a.x;
  if (span <= 0.f) return b.y;
  const float u = (time - a.x) / span;
  // With keys (0, 0.4) and (1, 1), time 0.25 gives weight 0.15625 and value 0.49375.
  return a.y + (b.y - a.y) * (u * u * (3.f - 2.f * u));
}

std::string FieldCodec<Curve>::check(const nlohmann::json& j, const CheckContext& ctx) {
  if (!j.is_array() || j.empty()) return "expected a list of [time, value] keys";
  for (size_t i = 0; i < j.size(); ++i)
    if (!FieldCodec<glm::vec2>::check(j[i], ctx).empty()) return "key " + std::to_string(i) + ": expected [time, value]";
  return "";
}

void FieldCodec<Curve>::read(const nlohmann::json& j, Curve& out, const RefScope& scope) {
  std::vector<glm::vec2> keys(j.size());
  for (size_t i = 0; i < j.size(); ++i) FieldCodec<glm::vec2>::read(j[i], keys[i], scope);
  out = Curve(std::move(keys));
}

}  // namespace engine
