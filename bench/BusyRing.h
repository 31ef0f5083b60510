#pragma once
#include <cmath>
#include <nlohmann/json.hpp>

namespace benchlevels {

// A level template with `count` bits evenly spaced on a ring of `radius`, all turning at the
// same speed so they never touch, and `waiting` bits that stay in the queue, so the round
// neither passes nor fails while it is measured.
inline nlohmann::json busyRing(int count, float radius, int waiting) {
  nlohmann::json children = nlohmann::json::array();
  children.push_back({{"id", "centre"},
                      {"tag", "CircCentreRef"},
                      {"position", {0, 2.25, 0}},
                      {"components",
                       {{{"type", "MeshRenderer"},
                         {"shape", "ring"},
                         {"size", {radius, 0.03, radius}},
                         {"material", "PW/Materials/Ring"}}}}});
  children.push_back({{"id", "queueStart"}, {"position", {0, 2.25, -radius - 0.5f}}});
  children.push_back({{"name", "Bits"}, {"tag", "Bits"}});
  for (int i = 0; i < count; ++i) {
    const float angle = 360.f * static_cast<float>(i) / static_cast<float>(count);
    const float a = angle * 3.14159265f / 180.f;
    children.push_back({{"template", "PW/PWCore/Bit_Fab"},
                        {"position", {-std::sin(a) * radius, 2.25, -std::cos(a) * radius}},
                        {"rotation", {-90, angle, 0}},
                        {"set",
                         {{"RotateAroundCirc",
                           {{"RotateEnabled", true}, {"axis", {0, 1, 0}}, {"radius", radius}, {"rotationSpeed", 60}}}}}});
  }
  return {{"components",
           {{{"type", "BitHelper"},
             {"bitsInQueue", waiting},
             {"bitRadius", radius},
             {"bitSpinSpeed", 60},
             {"queueStartObj", {{"ref", "queueStart"}}},
             {"target", {{"ref", "centre"}}}}}},
          {"children", children}};
}

}  // namespace benchlevels
