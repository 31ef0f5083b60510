#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace desktop {

struct ParticleParams {
  int count = 0;
  float duration = 1.f;
  float speed = 1.f;
  float gravity = 1.f;
  int32_t seed = 1;
};

struct Particle {
  glm::vec3 position;
  float alpha;       // fades out over the last quarter of the burst
  float spin;        // radians in the screen plane
  float flip;        // radians about the particle's own long side: confetti flutters
  float brightness;  // a little variety around the effect's colour
};

// Where a burst's particles are at a given age: a spray upwards and outwards that slows in
// the air and drifts down. The same seed and age always give the same particles, so a frame
// can be drawn again and compared.
std::vector<Particle> simulateParticles(const ParticleParams& params, const glm::vec3& origin, float age);

}  // namespace desktop
