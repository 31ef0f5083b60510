/*
 * Checks that a burst's particles follow from its parameters, origin and age alone, and that they
 * rise, fall, fade and are gone outside its lifetime.
 */
#include <gtest/gtest.h>

#include "desktop/ParticleSim.h"

using desktop::ParticleParams;
using desktop::simulateParticles;

// The two parameter sets differ only in the seed, 11 against 12. Positions are compared exactly,
// since equal inputs must repeat the same arithmetic.
TEST(ParticleSim, TheSameSeedAndAgeGiveTheSameParticlesAndAnotherSeedOthers) {
  const ParticleParams a{30, 3.f, 3.f, 2.5f, 11};
  const ParticleParams b{30, 3.f, 3.f, 2.5f, 12};
  auto first = simulateParticles(a, {0, 2, 0}, 0.7f);
  auto again = simulateParticles(a, {0, 2, 0}, 0.7f);
  auto other = simulateParticles(b, {0, 2, 0}, 0.7f);
  ASSERT_EQ(first.size(), 30u);
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].position, again[i].position);
  EXPECT_NE(first[0].position, other[0].position);
}

TEST(ParticleSim, ABurstRisesThenFallsBelowWhereItStartedAndFades) {
  const ParticleParams p{40, 3.f, 3.f, 2.6f, 5};
  // Single particles scatter, so the height is judged by their mean; the age must be one with
  // particles alive, or this divides by zero.
  auto average = [&](float age) {
    float y = 0.f;
    auto ps = simulateParticles(p, {0, 2, 0}, age);
    for (auto& q : ps) y += q.position.y;
    return y / static_cast<float>(ps.size());
  };
  float highest = 0.f;
  for (float age = 0.05f; age < 1.f; age += 0.05f) highest = std::max(highest, average(age));
  EXPECT_GT(highest, 2.2f);
  EXPECT_LT(average(2.9f), 2.f);
  EXPECT_FLOAT_EQ(simulateParticles(p, {0, 2, 0}, 0.5f).front().alpha, 1.f);
  EXPECT_LT(simulateParticles(p, {0, 2, 0}, 2.9f).front().alpha, 0.2f);
}

// Both ages outside the burst give an empty list.
TEST(ParticleSim, NothingBeforeTheBurstOrAfterItEnds) {
  const ParticleParams p{10, 1.f, 1.f, 1.f, 1};
  EXPECT_TRUE(simulateParticles(p, {}, -1.f).empty());
  EXPECT_TRUE(simulateParticles(p, {}, 1.5f).empty());
}
