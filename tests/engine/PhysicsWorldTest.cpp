/*
 * Exercises the physics world directly, without scenes or components: entries are added by key,
 * given a capsule or a body, and stepped at a fixed rate. The contact tests compare the pairs a
 * step reports as beginning or staying, including their order, which follows the order of adding.
 * The body tests compare pose and velocity after impulses, gravity, freezing and teleporting.
 * Small helpers build the entries and reduce contacts to key pairs, and each case gets its own
 * world so that no contact carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/Error.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using Handle = PhysicsWorld::Handle;
using Contact = PhysicsWorld::Contact;
using Pairs = std::vector<std::pair<uint64_t, uint64_t>>;

constexpr float kDt = 1.f / 60.f;

// Static has a collider and no rigid body, Held has a body with everything frozen, and Free has a
// body with nothing frozen.
enum class Kind { Static, Held, Free };

const char* name(Kind k) {
  switch (k) {
    case Kind::Static:
      return "static";
    case Kind::Held:
      return "held";
    case Kind::Free:
      return "free";
  }
  return "?";
}

// glm's quaternion constructor takes w first, so this is the identity rotation.
Pose at(glm::vec3 p) { return Pose{p, glm::quat(1.f, 0.f, 0.f, 0.f)}; }

// A bit-sized upright capsule. Free ones get no gravity so they stay where the test put them.
Handle addCapsule(PhysicsWorld& w, uint64_t key, glm::vec3 position, Kind kind = Kind::Held, float radius = 0.12f) {
  Handle h = w.add(key, at(position));
  // The 0.2 is the length between the centres of the two round ends and 1 selects the y axis. With
  // the default radius the capsule reaches 0.1 + 0.12 = 0.22 up and down from its centre.
  w.setCapsule(h, radius, 0.2f, 1);
  if (kind == Kind::Held) w.setRigidBody(h, 1.f, false, FreezeAll);
  if (kind == Kind::Free) w.setRigidBody(h, 1.f, false, 0);
  return h;
}

// Keeps both the order of the contacts and the order of keys within a pair, since the tests
// compare both.
Pairs pairs(const std::vector<Contact>& contacts) {
  Pairs out;
  for (const Contact& c : contacts) out.emplace_back(c.keyA, c.keyB);
  return out;
}

struct StepResult {
  Pairs begins, stays;
};

// Starts with empty lists on each call, so a result holds the pairs of this step alone.
StepResult step(PhysicsWorld& w) {
  std::vector<Contact> begins, stays;
  w.step(kDt, begins, stays);
  return {pairs(begins), pairs(stays)};
}

TEST(PhysicsWorldContacts, BodyKindsDecideWhetherAnOverlapIsReported) {
  struct Case {
    Kind a, b;
    bool reported;
  };
  const Case cases[] = {
      {Kind::Held, Kind::Held, true},      {Kind::Held, Kind::Static, true}, {Kind::Static, Kind::Held, true},
      {Kind::Static, Kind::Static, false}, {Kind::Free, Kind::Static, true}, {Kind::Free, Kind::Held, true},
      {Kind::Free, Kind::Free, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(name(c.a)) + " vs " + name(c.b));
    PhysicsWorld w;
    addCapsule(w, 1, {0.f, 0.f, 0.f}, c.a);
    // The axes are 0.15 apart and the radii add up to 0.24, so the shapes overlap in every case
    // and only the kinds decide the outcome.
    addCapsule(w, 2, {0.15f, 0.f, 0.f}, c.b);
    StepResult r = step(w);
    // The outer parentheses are needed: the preprocessor would otherwise split the macro arguments
    // at the commas inside the braces.
    EXPECT_EQ(r.begins, (c.reported ? Pairs{{1, 2}} : Pairs{}));
    EXPECT_TRUE(r.stays.empty());
  }
}

TEST(PhysicsWorldContacts, TouchingCountsAndAGapDoesNot) {
  struct Case {
    float distance;  // between the axes of two capsules of radius 0.5
    bool reported;
  };
  // The radii add up to 1, so exactly 1 still counts as touching while 1.002 is already a gap.
  const Case cases[] = {{0.5f, true}, {0.999f, true}, {1.f, true}, {1.002f, false}, {1.05f, false}, {3.f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("distance " + std::to_string(c.distance));
    PhysicsWorld w;
    addCapsule(w, 1, {0.f, 0.f, 0.f}, Kind::Held, 0.5f);
    addCapsule(w, 2, {c.distance, 0.f, 0.f}, Kind::Held, 0.5f);
    EXPECT_EQ(step(w).begins.empty(), !c.reported);
  }
}

TEST(PhysicsWorldContacts, NeighboursOnTheRingTouchingSideBySideCountAtAnyAngle) {
  // Float rounding leaves some exactly touching pairs a hair apart; they still touch.
  for (int degrees = 0; degrees < 360; ++degrees) {
    SCOPED_TRACE(std::to_string(degrees) + " degrees");
    const float t = glm::radians(float(degrees));
    const glm::vec3 onRing(1.2f * std::cos(t), 0.f, 1.2f * std::sin(t));
    // The unit tangent of the ring at this angle. At 0 degrees onRing is (1.2, 0, 0) and this is
    // (0, 0, 1), so the neighbour is offset sideways, not outwards.
    const glm::vec3 along(-std::sin(t), 0.f, std::cos(t));
    for (auto [gap, reported] : {std::pair{0.f, true}, std::pair{0.001f, false}}) {
      PhysicsWorld w;
      addCapsule(w, 1, onRing);
      // 0.24 is twice the default radius, so a gap of 0 means exact contact. Any tolerance for
      // rounding has to stay below the 0.001 that must count as apart.
      addCapsule(w, 2, onRing + along * (0.24f + gap));
      EXPECT_EQ(step(w).begins.empty(), !reported) << "gap " << gap;
    }
  }
}

TEST(PhysicsWorldContacts, HeldBitsBeginStayEndAndBeginAgain) {
  PhysicsWorld w;
  // The second entry has the smaller key: pairs follow add order, not key order.
  addCapsule(w, 7, {0.f, 0.f, 0.f});
  Handle b = addCapsule(w, 3, {2.f, 0.f, 0.f});
  struct Frame {
    float bx;
    Pairs begins, stays;
  };
  // The pair touches at 0.24 or closer. Moving from 2 to 0.2 begins a contact, 0.15 and 0.1
  // continue it, and going back to 2 ends it, which shows only as its absence from both lists. The
  // later return to 0.2 is a new beginning, not a stay.
  const Frame frames[] = {
      {2.f, {}, {}}, {0.2f, {{7, 3}}, {}}, {0.15f, {}, {{7, 3}}}, {0.1f, {}, {{7, 3}}},
      {2.f, {}, {}}, {2.f, {}, {}},        {0.2f, {{7, 3}}, {}},  {0.2f, {}, {{7, 3}}},
  };
  for (size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    // Stepping does not move a held body, so the pose set here is the one the step tests.
    w.setPose(b, at({frames[i].bx, 0.f, 0.f}));
    StepResult r = step(w);
    EXPECT_EQ(r.begins, frames[i].begins);
    EXPECT_EQ(r.stays, frames[i].stays);
  }
}

TEST(PhysicsWorldContacts, PairsComeInAddOrder) {
  PhysicsWorld w;
  addCapsule(w, 30, {0.f, 0.f, 0.f});
  addCapsule(w, 10, {0.1f, 0.f, 0.f});
  addCapsule(w, 20, {0.f, 0.f, 0.1f});
  // Pairs are sorted by when their first entry was added, then their second. Entries 10 and 20
  // touch as well: they are about 0.141 apart, under the 0.24 limit.
  EXPECT_EQ(step(w).begins, (Pairs{{30, 10}, {30, 20}, {10, 20}}));
  addCapsule(w, 5, {0.05f, 0.f, 0.05f});
  StepResult r = step(w);
  // The newcomer has the smallest key but comes second in each of its pairs because it was added
  // last. The older pairs move to stays in their former order.
  EXPECT_EQ(r.begins, (Pairs{{30, 5}, {10, 5}, {20, 5}}));
  EXPECT_EQ(r.stays, (Pairs{{30, 10}, {30, 20}, {10, 20}}));
}

TEST(PhysicsWorldContacts, EveryPairOfACrowdIsReported) {
  // 30 bits in one spot make 435 pairs, more than the world keeps in its pools.
  constexpr int kBits = 30;
  PhysicsWorld w;
  // The outermost two are 0.029 apart, far below 0.24, so every pair overlaps. Keys start at 0,
  // which has to work like any other key.
  for (int i = 0; i < kBits; ++i) addCapsule(w, i, {0.001f * i, 0.f, 0.f});
  Pairs all;
  // Builds the expected list in add order: 0 with 1 to 29, then 1 with 2 to 29, and so on.
  for (uint64_t a = 0; a < kBits; ++a)
    for (uint64_t b = a + 1; b < kBits; ++b) all.emplace_back(a, b);
  EXPECT_EQ(step(w).begins, all);
  StepResult r = step(w);
  EXPECT_TRUE(r.begins.empty());
  EXPECT_EQ(r.stays, all);
}

TEST(PhysicsWorldContacts, FallingColliderTouchesWhatItFallsOnto) {
  PhysicsWorld w;
  addCapsule(w, 1, {0.f, 0.f, 0.f}, Kind::Static);
  // Set up by hand because addCapsule() gives its bodies no gravity.
  Handle h = w.add(2, at({0.f, 1.f, 0.f}));
  w.setCapsule(h, 0.12f, 0.2f, 1);
  w.setRigidBody(h, 1.f, true, 0);
  // Each capsule reaches 0.22 from its centre: they touch once the gap is 0.44 or less.
  int touchedAt = -1;
  // Falling the 0.56 from 1 to 0.44 takes about 0.34 s, or some 21 steps, so 60 leave ample room.
  // The loop ends at the first contact.
  for (int i = 0; i < 60 && touchedAt < 0; ++i) {
    // Read before the step to show that the contact is reported in the very step that closes the
    // gap, neither earlier nor later.
    const float before = w.pose(h).position.y;
    if (!step(w).begins.empty()) {
      touchedAt = i;
      EXPECT_GT(before, 0.44f);
      EXPECT_LE(w.pose(h).position.y, 0.44f + 1e-4f);
    }
  }
  // Without this check a fall that never produced a contact would pass unnoticed, since the other
  // expectations run only on contact.
  EXPECT_GE(touchedAt, 0);
}

TEST(PhysicsWorldContacts, DisabledOrInactiveEntriesTouchNothingUntilBack) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing. Passing
    // true silences the entry and false brings it back.
    void (*silence)(PhysicsWorld&, Handle, bool off);
  };
  const Case cases[] = {
      {"collider disabled", [](PhysicsWorld& w, Handle h, bool off) { w.setColliderEnabled(h, !off); }},
      {"entry inactive", [](PhysicsWorld& w, Handle h, bool off) { w.setActive(h, !off); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld w;
    // The first added goes quiet, so when it is back Bullet sees it as the newer of the two.
    Handle a = addCapsule(w, 1, {0.f, 0.f, 0.f});
    addCapsule(w, 2, {0.1f, 0.f, 0.f});
    c.silence(w, a, true);
    StepResult r = step(w);
    EXPECT_TRUE(r.begins.empty());
    EXPECT_TRUE(r.stays.empty());
    c.silence(w, a, false);
    // The returning entry begins a contact, and its key still comes first: going quiet does not
    // cost it its place in the add order.
    EXPECT_EQ(step(w).begins, (Pairs{{1, 2}}));
  }
}

TEST(PhysicsWorldContacts, ColliderFollowsAxisCentreAndRotation) {
  struct Case {
    const char* what;
    int axis;
    glm::vec3 centre;
    float rollDegrees;  // about z
    glm::vec3 other;
    bool reported;
  };
  // The first capsule reaches 0.6 along its axis and 0.1 across it; the second is a ball of
  // radius 0.1, so 0.65 away they touch only along the axis.
  const Case cases[] = {
      {"lying along x reaches x", 0, {}, 0.f, {0.65f, 0.f, 0.f}, true},
      {"upright misses x", 1, {}, 0.f, {0.65f, 0.f, 0.f}, false},
      {"along z misses x", 2, {}, 0.f, {0.65f, 0.f, 0.f}, false},
      {"along z reaches z", 2, {}, 0.f, {0.f, 0.f, 0.65f}, true},
      {"offset centre reaches x", 1, {1.f, 0.f, 0.f}, 0.f, {1.f, 0.f, 0.f}, true},
      {"offset centre rolled away from x", 1, {1.f, 0.f, 0.f}, 90.f, {1.f, 0.f, 0.f}, false},
      {"offset centre rolled onto y", 1, {1.f, 0.f, 0.f}, 90.f, {0.f, 1.f, 0.f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld w;
    Handle a = w.add(1, Pose{{}, glm::angleAxis(glm::radians(c.rollDegrees), glm::vec3(0.f, 0.f, 1.f))});
    w.setCapsule(a, 0.1f, 1.f, c.axis, c.centre);
    Handle b = w.add(2, at(c.other));
    // A length of zero leaves just the two round ends in one place, which is a ball.
    w.setCapsule(b, 0.1f, 0.f, 1);
    // The first entry has no body, so this one needs it: two static colliders would report
    // nothing.
    w.setRigidBody(b, 1.f, false, FreezeAll);
    EXPECT_EQ(step(w).begins.empty(), !c.reported);
  }
}

TEST(PhysicsWorldContacts, RemovingAnEntryMidContactDropsItsPairs) {
  // Removes either side in turn, because the surviving entry may be the first or the second of the
  // pair.
  for (bool removeFirst : {true, false}) {
    SCOPED_TRACE(removeFirst ? "first added removed" : "second added removed");
    PhysicsWorld w;
    Handle a = addCapsule(w, 1, {0.f, 0.f, 0.f});
    Handle b = addCapsule(w, 2, {0.1f, 0.f, 0.f});
    ASSERT_EQ(step(w).begins, (Pairs{{1, 2}}));
    const Handle gone = removeFirst ? a : b;
    const uint64_t kept = removeFirst ? 2 : 1;
    w.remove(gone);
    w.remove(gone);  // twice is harmless
    EXPECT_FALSE(w.contains(gone));
    // Reading through a removed handle throws, unlike removing it again.
    EXPECT_THROW(w.pose(gone), Error);
    StepResult r = step(w);
    EXPECT_TRUE(r.begins.empty());
    EXPECT_TRUE(r.stays.empty());
    addCapsule(w, 3, {0.f, 0.1f, 0.f});
    // The survivor can still form new contacts, and it comes first as the older entry.
    EXPECT_EQ(step(w).begins, (Pairs{{kept, 3}}));
  }
}

TEST(PhysicsWorldBodies, FreeBodyFallsUnderGravityWhateverItsMass) {
  PhysicsWorld w;
  Handle h = w.add(1, at({0.f, 0.f, 0.f}));
  w.setRigidBody(h, 1.f, true, 0);
  w.setMass(h, 1500.f);  // gravity is an acceleration: a heavier fragment falls just as fast
  ASSERT_TRUE(w.isSimulated(h));
  for (int i = 0; i < 60; ++i) step(w);
  const Pose p = w.pose(h);
  // After 60 steps, one second, the exact fall is 9.81 / 2 = 4.905. Updating velocity before
  // position in steps of 1/60 s goes about 0.08 further, which the tolerance of 0.1 allows for.
  EXPECT_NEAR(p.position.y, -4.905f, 0.1f);
  EXPECT_FLOAT_EQ(p.position.x, 0.f);
  EXPECT_FLOAT_EQ(p.position.z, 0.f);
  EXPECT_NEAR(w.velocity(h).y, -9.81f, 0.01f);
}

TEST(PhysicsWorldBodies, ImpulseChangesVelocityByImpulseOverMass) {
  struct Case {
    float mass;
    uint8_t frozen;
    glm::vec3 impulse, velocity;
  };
  // Velocity is impulse over mass: -5000 / 2000 = -2.5. With y frozen the same push loses its y
  // part while x still gets 1000 / 2000 = 0.5.
  const Case cases[] = {
      {2000.f, 0, {0.f, -5000.f, 0.f}, {0.f, -2.5f, 0.f}},
      {1000.f, 0, {0.f, -5000.f, 0.f}, {0.f, -5.f, 0.f}},
      {2000.f, FreezePosY, {1000.f, -5000.f, 0.f}, {0.5f, 0.f, 0.f}},
      {2000.f, FreezeAll, {1000.f, -5000.f, 0.f}, {0.f, 0.f, 0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mass " + std::to_string(c.mass) + " frozen " + std::to_string(c.frozen));
    PhysicsWorld w;
    Handle h = w.add(1, at({0.f, 0.f, 0.f}));
    w.setRigidBody(h, c.mass, false, c.frozen);
    w.applyImpulse(h, c.impulse);
    // The velocity changes at once, before any step. It is checked again after the step, where
    // neither gravity nor damping may have altered it.
    for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(w.velocity(h)[axis], c.velocity[axis]);
    step(w);
    const glm::vec3 moved = w.pose(h).position;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_FLOAT_EQ(w.velocity(h)[axis], c.velocity[axis]);
      EXPECT_NEAR(moved[axis], c.velocity[axis] * kDt, 1e-5f);
    }
  }
}

TEST(PhysicsWorldBodies, FrozenAxesStayPutUnderGravityAndPush) {
  struct Case {
    uint8_t frozen;
    bool simulated;
    bool xMoves, yMoves, zMoves;
  };
  // A body counts as simulated while any axis is free, so freezing the position alone still leaves
  // it simulated for its rotation; only FreezeAll takes it out.
  const Case cases[] = {
      {0, true, true, true, true},
      {FreezePosY, true, true, false, true},
      {FreezePosX | FreezePosZ, true, false, true, false},
      {FreezePosition, true, false, false, false},
      {FreezeRotation, true, true, true, true},
      {FreezeAll, false, false, false, false},
  };
  const glm::vec3 start{0.5f, 1.f, -0.5f};
  for (const Case& c : cases) {
    SCOPED_TRACE("frozen " + std::to_string(c.frozen));
    PhysicsWorld w;
    Handle h = w.add(1, at(start));
    w.setRigidBody(h, 2.f, true, c.frozen);
    EXPECT_EQ(w.isSimulated(h), c.simulated);
    // The push gives 1 unit per second along x and z and gravity pulls along y, so every axis
    // would move unless frozen.
    w.applyImpulse(h, {2.f, 0.f, 2.f});
    for (int i = 0; i < 30; ++i) step(w);
    const Pose p = w.pose(h);
    // Exact comparison on purpose: a frozen axis may not drift even by a rounding error.
    EXPECT_EQ(p.position.x != start.x, c.xMoves);
    EXPECT_EQ(p.position.y != start.y, c.yMoves);
    EXPECT_EQ(p.position.z != start.z, c.zMoves);
    // The dot product with the identity is 1 only if the body has not turned.
    EXPECT_FLOAT_EQ(glm::dot(p.rotation, glm::quat(1.f, 0.f, 0.f, 0.f)), 1.f);
  }
}

TEST(PhysicsWorldBodies, FreezingAFallingBodyStopsIt) {
  PhysicsWorld w;
  Handle h = w.add(1, at({0.f, 0.f, 0.f}));
  w.setRigidBody(h, 1.f, true, 0);
  for (int i = 0; i < 10; ++i) step(w);
  w.setFrozen(h, FreezePosY);
  const float y = w.pose(h).position.y;
  EXPECT_LT(y, 0.f);
  // Freezing clears the velocity along the axis immediately, without waiting for a step.
  EXPECT_EQ(w.velocity(h).y, 0.f);
  for (int i = 0; i < 10; ++i) step(w);
  EXPECT_EQ(w.pose(h).position.y, y);
}

TEST(PhysicsWorldBodies, OnlyActiveBodiesWithAFreeAxisAreSimulated) {
  struct Case {
    const char* what;
    bool body;
    uint8_t frozen;
    bool active;
    bool simulated;
  };
  const Case cases[] = {
      {"static collider", false, 0, true, false},
      {"free body", true, 0, true, true},
      {"held bit", true, FreezeAll, true, false},
      {"free body, inactive", true, 0, false, false},
  };
  const Pose placed{{0.3f, 0.7f, -0.2f}, glm::angleAxis(0.6f, glm::normalize(glm::vec3(1.f, 2.f, 3.f)))};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld w;
    Handle h = w.add(1, at({}));
    w.setCapsule(h, 0.12f, 0.2f, 1);
    if (c.body) w.setRigidBody(h, 1.f, true, c.frozen);
    w.setActive(h, c.active);
    EXPECT_EQ(w.isSimulated(h), c.simulated);
    w.setPose(h, placed);  // the game moves held entries, and may teleport any
    for (int i = 0; i < 5; ++i) step(w);
    const Pose p = w.pose(h);
    // Gravity moves just the simulated case away from where it was placed; the others must keep
    // the position exactly, even while inactive.
    EXPECT_EQ(p.position != placed.position, c.simulated);
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::abs(glm::dot(p.rotation, placed.rotation)), 1.f, 1e-5f);
  }
}

TEST(PhysicsWorldBodies, MisuseThrows) {
  PhysicsWorld w;
  // This world has handed out no handle yet, so 42 is unknown. Access through an unknown handle
  // throws, while removing one is allowed and does nothing.
  EXPECT_THROW(w.setPose(42, Pose{}), Error);
  EXPECT_THROW(w.isSimulated(42), Error);
  EXPECT_NO_THROW(w.remove(42));
  Handle h = w.add(1, Pose{});
  // The axis must be 0, 1 or 2 for x, y or z; the values just outside either end are refused.
  EXPECT_THROW(w.setCapsule(h, 0.1f, 0.2f, 3), Error);
  EXPECT_THROW(w.setCapsule(h, 0.1f, 0.2f, -1), Error);
}

}  // namespace
}  // namespace engine
