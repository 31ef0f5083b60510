/*
 * Works out a burst of particles directly from its parameters and age, with nothing kept between
 * calls: the same seed and age give the same picture, and any moment can be asked for without
 * stepping through the earlier ones.
 */
#include "desktop/ParticleSim.h"

#include <cmath>
#include <numbers>

namespace desktop {

namespace {

constexpr float kDrag = 1.6f;
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

struct Draws {
  uint64_t state;
  // The top 24 bits, as many as a float holds exactly, give a value from 0 up to but not including
  // 1.
  float next() {
    state = mix(state);
    return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
  }
};

}  // namespace

std::vector<Particle> simulateParticles(const ParticleParams& p, const glm::vec3& origin, float age) {
  std::vector<Particle> out;
  if (age < 0.f || age > p.duration || p.count <= 0) return out;
  out.reserve(static_cast<size_t>(p.count));
  const float slowed = (1.f - std::exp(-kDrag * age)) / kDrag;  // distance factor under drag
  const float fall = p.gravity * (age - slowed) / kDrag;
  const float fadeFrom = 0.75f * p.duration;
  // With a duration of 2 the fade starts at 1.5, and at age 1.75 alpha is 0.5.
  const float alpha = age <= fadeFrom ? 1.f : std::max(0.f, 1.f - (age - fadeFrom) / (p.duration - fadeFrom));
  for (int i = 0; i < p.count; ++i) {
    // Seed above, index below, so each particle has its own sequence. The draws are taken in a
    // fixed order; adding one in between changes those after it.
    Draws d{(static_cast<uint64_t>(static_cast<uint32_t>(p.seed)) << 32) | static_cast<uint32_t>(i)};
    const float azimuth = kTwoPi * d.next();
    const float rise = 0.25f + 0.75f * d.next();
    const float across = std::sqrt(1.f - rise * rise);
    const float speed = p.speed * (0.55f + 0.45f * d.next());
    const float phase = kTwoPi * d.next();
    const float spinRate = 3.f + 4.f * d.next();
    const glm::vec3 velocity = speed * glm::vec3(across * std::cos(azimuth), rise, across * std::sin(azimuth));
    glm::vec3 position = origin + velocity * slowed - glm::vec3(0.f, fall, 0.f);
    position.x += 0.06f * std::sin(5.f * age + phase) * std::min(age, 1.f);
    out.push_back({position, alpha, phase + spinRate * age, age * (4.f + spinRate), 0.9f + 0.2f * d.next()});
  }
  return out;
}

}  // namespace desktop
