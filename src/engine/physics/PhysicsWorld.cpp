#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "engine/Error.h"

namespace engine {
namespace {

const btVector3 kGravity(0.f, -9.81f, 0.f);
// Capsules resting exactly against each other come out a hair apart in float arithmetic;
// they still count as touching.
constexpr btScalar kTouchDistance = 1e-4f;
// Fragments carry no collider but a body still needs an inertia tensor.
constexpr btScalar kInertiaSphereRadius = 0.1f;

btTransform toBullet(const Pose& p) {
  return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                     btVector3(p.position.x, p.position.y, p.position.z));
}

Pose toPose(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  const btQuaternion q = t.getRotation();
  return {{o.x(), o.y(), o.z()}, glm::quat(q.w(), q.x(), q.y(), q.z())};
}

// Bullet's default pools hold 4096 pairs, megabytes cleared for every world; a ring holds a
// few dozen bits, and past the pool Bullet falls back to the heap.
btDefaultCollisionConstructionInfo smallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

btVector3 freeAxes(uint8_t frozen, int firstBit) {
  auto axis = [&](int i) { return (frozen & (1 << (firstBit + i))) ? 0.f : 1.f; };
  return {axis(0), axis(1), axis(2)};
}

}  // namespace

struct PhysicsWorld::Box {
  Entry* entry;
  btVector3 min, max;
};

struct PhysicsWorld::Entry {
  Handle handle = 0;
  uint64_t key = 0;
  btTransform transform;
  bool active = true;

  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> collider;
  btTransform colliderOffset = btTransform::getIdentity();
  bool colliderEnabled = true;
  bool inWorld = false;

  std::unique_ptr<btRigidBody> body;
  float mass = 0.f;
  bool useGravity = false;
  uint8_t frozen = 0;
};

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(smallPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get())),
      inertiaShape_(std::make_unique<btSphereShape>(kInertiaSphereRadius)) {}

PhysicsWorld::~PhysicsWorld() {
  // The collision world reaches into its objects when it goes, so they leave it first.
  for (auto& [h, e] : entries_) detachCollider(*e);
}

PhysicsWorld::Entry& PhysicsWorld::entry(Handle h) const {
  auto it = entries_.find(h);
  if (it == entries_.end()) throw Error("PhysicsWorld: unknown handle " + std::to_string(h));
  return *it->second;
}

bool PhysicsWorld::contains(Handle h) const { return entries_.count(h) != 0; }

PhysicsWorld::Handle PhysicsWorld::add(uint64_t key, const Pose& pose) {
  auto e = std::make_unique<Entry>();
  e->handle = next_++;
  e->key = key;
  e->transform = toBullet(pose);
  const Handle h = e->handle;
  entries_.emplace(h, std::move(e));
  return h;
}

void PhysicsWorld::remove(Handle h) {
  auto it = entries_.find(h);
  if (it == entries_.end()) return;
  detachCollider(*it->second);
  entries_.erase(it);
}

// Colliders never enter Bullet's broadphase: every held bit moves every step, and keeping a
// tree of boxes up to date cost more than testing the few dozen boxes against each other.
void PhysicsWorld::attachCollider(Entry& e) {
  e.inWorld = e.collider && e.colliderEnabled && e.active;
  if (e.inWorld) e.collider->setWorldTransform(e.transform * e.colliderOffset);
}

void PhysicsWorld::detachCollider(Entry& e) { e.inWorld = false; }

namespace {

struct TouchTest : btCollisionWorld::ContactResultCallback {
  bool touched = false;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= kTouchDistance) touched = true;
    return 0;
  }
};

}  // namespace

// Pairs of colliders in contact, ordered by handle: boxes first, then Bullet's narrow phase
// for the pairs whose boxes meet. Two colliders without bodies never meet.
std::vector<std::pair<PhysicsWorld::Handle, PhysicsWorld::Handle>> PhysicsWorld::touchingPairs() {
  boxes_.clear();
  const btVector3 margin(kTouchDistance, kTouchDistance, kTouchDistance);
  for (auto& [h, ep] : entries_) {
    if (!ep->inWorld) continue;
    btVector3 min, max;
    ep->collider->getCollisionShape()->getAabb(ep->collider->getWorldTransform(), min, max);
    boxes_.push_back({ep.get(), min - margin, max + margin});
  }
  std::vector<std::pair<Handle, Handle>> touching;
  for (size_t i = 0; i < boxes_.size(); ++i) {
    for (size_t j = i + 1; j < boxes_.size(); ++j) {
      const auto& a = boxes_[i];
      const auto& b = boxes_[j];
      if (!a.entry->body && !b.entry->body) continue;
      if (!TestAabbAgainstAabb2(a.min, a.max, b.min, b.max)) continue;
      TouchTest test;
      test.m_closestDistanceThreshold = kTouchDistance;
      world_->contactPairTest(a.entry->collider.get(), b.entry->collider.get(), test);
      if (test.touched) touching.emplace_back(a.entry->handle, b.entry->handle);
    }
  }
  return touching;
}

void PhysicsWorld::setActive(Handle h, bool active) {
  Entry& e = entry(h);
  if (e.active == active) return;  // the game asks every step; re-adding would cost a broadphase insert
  e.active = active;
  attachCollider(e);
}

void PhysicsWorld::setCapsule(Handle h, float radius, float height, int axis, glm::vec3 centre) {
  Entry& e = entry(h);
  if (axis < 0 || axis > 2) throw Error("PhysicsWorld: capsule axis " + std::to_string(axis) + " is not 0, 1 or 2");
  detachCollider(e);
  switch (axis) {
    case 0:
      e.shape = std::make_unique<btCapsuleShapeX>(radius, height);
      break;
    case 2:
      e.shape = std::make_unique<btCapsuleShapeZ>(radius, height);
      break;
    case 1:
      e.shape = std::make_unique<btCapsuleShape>(radius, height);
      break;
  }
  if (!e.collider) {
    e.collider = std::make_unique<btCollisionObject>();
    e.collider->setUserPointer(&e);
  }
  e.collider->setCollisionShape(e.shape.get());
  e.colliderOffset = btTransform(btQuaternion::getIdentity(), btVector3(centre.x, centre.y, centre.z));
  attachCollider(e);
  if (e.body) updateMassProps(e);
}

void PhysicsWorld::setColliderEnabled(Handle h, bool enabled) {
  Entry& e = entry(h);
  if (e.colliderEnabled == enabled && e.inWorld == (enabled && e.active && e.collider)) return;
  e.colliderEnabled = enabled;
  attachCollider(e);
}

void PhysicsWorld::setRigidBody(Handle h, float mass, bool useGravity, uint8_t frozen) {
  Entry& e = entry(h);
  if (!e.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, inertiaShape_.get());
    e.body = std::make_unique<btRigidBody>(info);
    attachCollider(e);  // it now meets static colliders too
  }
  e.mass = mass;
  e.useGravity = useGravity;
  updateMassProps(e);
  setFrozen(h, frozen);
}

void PhysicsWorld::updateMassProps(Entry& e) {
  btVector3 inertia(0.f, 0.f, 0.f);
  const btCollisionShape& shape = e.shape ? *e.shape : *inertiaShape_;
  shape.calculateLocalInertia(e.mass, inertia);
  e.body->setMassProps(e.mass, inertia);
  e.body->updateInertiaTensor();
  // The body keeps gravity as a force, so it has to follow the mass.
  e.body->setGravity(e.useGravity ? kGravity : btVector3(0.f, 0.f, 0.f));
}

void PhysicsWorld::setMass(Handle h, float mass) {
  Entry& e = entry(h);
  e.mass = mass;
  if (e.body) updateMassProps(e);
}

void PhysicsWorld::setUseGravity(Handle h, bool on) {
  Entry& e = entry(h);
  e.useGravity = on;
  if (e.body) updateMassProps(e);
}

void PhysicsWorld::setFrozen(Handle h, uint8_t frozen) {
  Entry& e = entry(h);
  e.frozen = frozen & FreezeAll;
  if (!e.body) return;
  const btVector3 linear = freeAxes(e.frozen, 0), angular = freeAxes(e.frozen, 3);
  e.body->setLinearFactor(linear);
  e.body->setAngularFactor(angular);
  // The integrator moves by velocity alone, so a frozen axis must not keep any.
  e.body->setLinearVelocity(e.body->getLinearVelocity() * linear);
  e.body->setAngularVelocity(e.body->getAngularVelocity() * angular);
}

void PhysicsWorld::applyImpulse(Handle h, glm::vec3 impulse) {
  Entry& e = entry(h);
  if (e.body) e.body->applyCentralImpulse(btVector3(impulse.x, impulse.y, impulse.z));
}

bool PhysicsWorld::simulated(const Entry& e) { return e.body && e.active && e.frozen != FreezeAll; }

bool PhysicsWorld::isSimulated(Handle h) const { return simulated(entry(h)); }

void PhysicsWorld::setPose(Handle h, const Pose& pose) {
  Entry& e = entry(h);
  e.transform = toBullet(pose);
  if (e.collider) e.collider->setWorldTransform(e.transform * e.colliderOffset);
}

Pose PhysicsWorld::pose(Handle h) const { return toPose(entry(h).transform); }

glm::vec3 PhysicsWorld::velocity(Handle h) const {
  const Entry& e = entry(h);
  if (!e.body) return glm::vec3(0.f);
  const btVector3& v = e.body->getLinearVelocity();
  return {v.x(), v.y(), v.z()};
}

void PhysicsWorld::step(float dt, std::vector<Contact>& begins, std::vector<Contact>& stays) {
  begins.clear();
  stays.clear();

  // Semi-implicit Euler, as btDiscreteDynamicsWorld moves a body nothing pushes on.
  for (auto& [h, ep] : entries_) {
    Entry& e = *ep;
    if (!simulated(e)) continue;
    btRigidBody& b = *e.body;
    b.setCenterOfMassTransform(e.transform);  // held entries and teleports move only e.transform
    b.applyGravity();
    b.integrateVelocities(dt);
    b.applyDamping(dt);
    b.predictIntegratedTransform(dt, e.transform);
    b.proceedToTransform(e.transform);
    b.clearForces();
    if (e.collider) e.collider->setWorldTransform(e.transform * e.colliderOffset);
  }

  const std::vector<std::pair<Handle, Handle>> touching = touchingPairs();

  for (const auto& pair : touching) {
    const Contact c{entries_.at(pair.first)->key, entries_.at(pair.second)->key};
    if (std::binary_search(touching_.begin(), touching_.end(), pair))
      stays.push_back(c);
    else
      begins.push_back(c);
  }
  touching_ = std::move(touching);
}

}  // namespace engine
