/*
 * Animates a character by code instead of clips. start() stores the parts' resting transforms;
 * each update() then reads the animator's switches, moves three pose weights towards them and adds
 * weighted sine waves to the resting transforms. Since the waves depend on the game time and the
 * weights alone, nothing drifts, and poses mix while one fades into another.
 */
#include "round/PoseAnimator.h"

#include "engine/data/Registry.h"

#include <cmath>
#include <numbers>

#include "engine/Engine.h"

namespace game {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBlendRate = 8.f;  // per second: a pose is mostly in within a quarter second
// The order must match the Part enum, because findParts() uses the same index for both.
constexpr const char* kPartNames[] = {"Body", "Head", "WingL", "WingR", "LegL", "LegR"};

engine::SceneObject* findNamed(engine::SceneObject& under, const std::string& name) {
  // Searches depth first, so a match deep under one child wins over a later sibling of that child.
  for (auto& child : under.children()) {
    if (child->name == name) return child.get();
    if (engine::SceneObject* deeper = findNamed(*child, name)) return deeper;
  }
  return nullptr;
}

// 0 → 1 → 0 over the first `length` of each `period`, resting at 0 in between.
float pulse(float t, float period, float length) {
  const float phase = std::fmod(t, period);
  return phase < length ? std::sin(kPi * phase / length) : 0.f;
}

}  // namespace

void PoseAnimator::describe(engine::TypeBuilder<PoseAnimator>& t) {
  t.field("pace", &PoseAnimator::pace).field("peckEvery", &PoseAnimator::peckEvery).field("sitDepth", &PoseAnimator::sitDepth);
}

void PoseAnimator::start() { findParts(); }

void PoseAnimator::findParts() {
  // Must run before the first place() call; later, a posed transform would be taken for the
  // resting one.
  for (int i = 0; i < PartCount; ++i)
    if (engine::SceneObject* part = findNamed(object(), kPartNames[i])) parts_[static_cast<size_t>(i)] = {part->ref(), part->local};
}

void PoseAnimator::blendTowards(const engine::Animator& animator, float dt) {
  // Sitting beats walking and walking beats playing, so at most one target is 1. With no switch
  // set, the weights fade out and the breathing remains.
  const bool sitting = animator.getBool("Sitting") || animator.getBool("Sit");
  const bool walking = !sitting && (animator.getBool("Walking") || animator.getBool("Checking"));
  const bool playing = !sitting && !walking && animator.getBool("Playing");
  const float target[PoseCount] = {playing ? 1.f : 0.f, sitting ? 1.f : 0.f, walking ? 1.f : 0.f};
  // The exponential makes the blend independent of the frame rate: two half-length frames leave
  // the same remainder as one full frame. A sit from weight 0 passes 0.6, where the legs are
  // hidden, after about 0.11 s.
  const float step = 1.f - std::exp(-kBlendRate * dt);
  for (int i = 0; i < PoseCount; ++i) weights_[static_cast<size_t>(i)] += (target[i] - weights_[static_cast<size_t>(i)]) * step;
}

void PoseAnimator::place(Part part, const glm::vec3& offset, const glm::vec3& degrees) {
  Rest& rest = parts_[static_cast<size_t>(part)];
  engine::SceneObject* o = rest.object.lock();
  if (!o) return;
  o->local.position = rest.pose.position + offset;
  // Multiplying on the right turns the part about its own resting axes.
  o->local.rotation = rest.pose.rotation * engine::quatFromEuler(degrees);
}

void PoseAnimator::update() {
  const engine::Animator* animator = object().getComponent<engine::Animator>();
  if (!animator) return;
  blendTowards(*animator, time().deltaTime);
  const float t = static_cast<float>(time().time);
  const float play = weights_[Playing], sit = weights_[Sitting], walk = weights_[Walking];

  const float stride = std::sin(2.f * kPi * pace * t);
  const float hop = std::abs(std::sin(2.f * kPi * 1.1f * t));
  const float peck = pulse(t, peckEvery, 0.45f);
  const float breathe = std::sin(2.f * kPi * 0.5f * t);

  // The absolute value lifts the body twice per stride cycle, once for each leg's swing.
  place(Body, {0.f, play * 0.03f * hop + walk * 0.02f * std::abs(stride) - sit * sitDepth + 0.004f * breathe, 0.f},
        {play * 8.f * peck, 0.f, walk * 7.f * stride});
  place(Head, {0.f, -play * 0.06f * peck, play * 0.06f * peck + walk * 0.03f * std::sin(4.f * kPi * pace * t)},
        {play * 40.f * peck, 0.f, sit * 10.f * std::sin(2.f * kPi * 0.3f * t)});
  // The factor 1 - peck stills the playing flap at the bottom of a peck; the wings take opposite
  // signs to mirror each other.
  const float flap = play * 12.f * std::sin(2.f * kPi * 3.f * t) * (1.f - peck) + walk * 6.f * stride;
  place(WingL, {0.f, 0.f, 0.f}, {0.f, 0.f, -flap});
  place(WingR, {0.f, 0.f, 0.f}, {0.f, 0.f, flap});
  place(LegL, {0.f, 0.f, 0.f}, {walk * 32.f * stride, 0.f, 0.f});
  place(LegR, {0.f, 0.f, 0.f}, {-walk * 32.f * stride, 0.f, 0.f});
  // Tucked under the body while sitting.
  for (Part leg : {LegL, LegR})
    if (engine::SceneObject* o = parts_[static_cast<size_t>(leg)].object.lock()) o->setActive(sit < 0.6f);
}

}  // namespace game
