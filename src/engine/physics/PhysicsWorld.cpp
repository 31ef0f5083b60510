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

void PhysicsWorld::attachCollider(Entry& e) {
  detachCollider(e);
  if (!e.collider || !e.colliderEnabled || !e.active) return;
  e.collider->setWorldTransform(e.transform * e.colliderOffset);
  // Static colliders skip each other in the broadphase; anything with a body meets everything.
  if (e.body)
    world_->addCollisionObject(e.collider.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  else
    world_->addCollisionObject(e.collider.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  e.inWorld = true;
}

void PhysicsWorld::detachCollider(Entry& e) {
  if (!e.inWorld) return;
  world_->removeCollisionObject(e.collider.get());
  e.inWorld = false;
}

void PhysicsWorld::setActive(Handle h, bool active) {
  Entry& e = entry(h);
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

  world_->performDiscreteCollisionDetection();

  std::vector<std::pair<Handle, Handle>> touching;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    bool touches = false;
    for (int c = 0; c < m->getNumContacts() && !touches; ++c)
      touches = m->getContactPoint(c).getDistance() <= kTouchDistance;
    if (!touches) continue;
    const Handle a = static_cast<const Entry*>(m->getBody0()->getUserPointer())->handle;
    const Handle b = static_cast<const Entry*>(m->getBody1()->getUserPointer())->handle;
    touching.emplace_back(std::min(a, b), std::max(a, b));
  }
  std::sort(touching.begin(), touching.end());
  touching.erase(std::unique(touching.begin(), touching.end()), touching.end());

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
