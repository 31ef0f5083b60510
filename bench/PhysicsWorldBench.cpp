#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::PhysicsWorld;
using engine::Pose;

constexpr float kDt = 1.f / 60.f;
constexpr int kBits = 30;
constexpr float kRingRadius = 1.2f;

// Upright bits spread evenly around a level ring: about 0.01 apart, close enough for Bullet to
// keep the neighbour pairs but never touching.
Pose onRing(int bit, float spin) {
  const float angle = spin + bit * 2.f * std::numbers::pi_v<float> / kBits;
  return {{kRingRadius * std::cos(angle), 0.f, kRingRadius * std::sin(angle)},
          glm::angleAxis(-angle, glm::vec3(0.f, 1.f, 0.f))};
}

void stepRing(benchmark::State& state, int fragments) {
  PhysicsWorld world;
  std::vector<PhysicsWorld::Handle> bits, falling;
  for (int i = 0; i < kBits; ++i) {
    auto h = world.add(i, onRing(i, 0.f));
    world.setCapsule(h, 0.12f, 0.2f, 1);
    world.setRigidBody(h, 1.f, false, engine::FreezeAll);
    bits.push_back(h);
  }
  // As the game breaks a bit: constraints off, gravity on, a kick downwards.
  auto release = [&](PhysicsWorld::Handle h, int bit) {
    world.setFrozen(h, engine::FreezeAll);  // forgets the previous fall's speed
    world.setPose(h, onRing(bit, 0.f));
    world.setFrozen(h, 0);
    world.applyImpulse(h, {0.f, -5000.f, 0.f});
  };
  for (int i = 0; i < fragments; ++i) {
    auto h = world.add(1000 + i, onRing(i, 0.f));
    world.setRigidBody(h, 1500.f, true, 0);
    release(h, i);
    falling.push_back(h);
  }

  std::vector<PhysicsWorld::Contact> begins, stays;
  size_t contacts = 0;
  float spin = 0.f;
  int frame = 0;
  for (auto _ : state) {
    spin += 0.02f;
    for (int i = 0; i < kBits; ++i) world.setPose(bits[i], onRing(i, spin));
    if (++frame % 60 == 0)  // fragments are off screen within a second
      for (int i = 0; i < fragments; ++i) release(falling[i], i);
    world.step(kDt, begins, stays);
    contacts += begins.size() + stays.size();
  }
  if (contacts != 0) state.SkipWithError("bits on the ring touched");
}

void BM_StepHeldRing(benchmark::State& state) { stepRing(state, 0); }
void BM_StepHeldRingWithFallingFragments(benchmark::State& state) { stepRing(state, 10); }

BENCHMARK(BM_StepHeldRing);
BENCHMARK(BM_StepHeldRingWithFallingFragments);

}  // namespace
