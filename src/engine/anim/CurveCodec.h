#pragma once
#include "engine/anim/Curve.h"
#include "engine/data/FieldCodec.h"

namespace engine {

// Curves in data files: a list of [time, value] keys. Included by the sources that describe a
// curve field.
template <>
struct FieldCodec<Curve> {
  static std::string check(const nlohmann::json& j, const CheckContext& ctx);
  static void read(const nlohmann::json& j, Curve& out, const RefScope&);
};

}  // namespace engine
