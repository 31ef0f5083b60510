/*
 * Advances the physics world in fixed steps and keeps it in line with the scene objects. Each step
 * copies the poses of held objects in, runs the world, copies the poses of simulated ones out and
 * only then reports contacts, so handlers see the moved scene. Entries are keyed by object id,
 * which the world hands back in its contacts.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/Engine.h"

namespace engine {

// Beyond this many steps in one frame the game slows down rather than spiralling.
constexpr int kMaxStepsPerFrame = 8;

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), world_(std::make_unique<PhysicsWorld>()) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsWorld::Handle PhysicsSystem::entryFor(SceneObject& object) {
  auto it = entries_.find(object.id());
  if (it != entries_.end()) return it->second.handle;
  const auto h = world_->add(object.id(), Pose{object.position(), object.rotation()});
  entries_[object.id()] = {object.weak_from_this(), h};
  return h;
}

void PhysicsSystem::forget(SceneObject& object) {
  auto it = entries_.find(object.id());
  if (it == entries_.end()) return;
  world_->remove(it->second.handle);
  entries_.erase(it);
}

void PhysicsSystem::advance(float scaledDeltaTime) {
  const float dt = engine_.time().fixedDeltaTime;
  accumulator_ += scaledDeltaTime;
  // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. A frame of
  // 0.5 stops after eight, and the 0.34 left is dropped below. The small tolerance accepts a sum
  // that rounding left just short of dt.
  for (int i = 0; accumulator_ >= dt - 1e-6f && i < kMaxStepsPerFrame; ++i) {
    accumulator_ -= dt;
    step(dt);
  }
  if (accumulator_ > dt) accumulator_ = 0.f;
}

void PhysicsSystem::step(float dt) {
  ++steps_;
  for (auto& [id, e] : entries_) {
    auto o = e.object.lock();
    if (!o) continue;
    // Activity goes first because isSimulated depends on it.
    world_->setActive(e.handle, o->activeInHierarchy());
    if (!world_->isSimulated(e.handle)) world_->setPose(e.handle, Pose{o->position(), o->rotation()});
  }
  begins_.clear();
  stays_.clear();
  world_->step(dt, begins_, stays_);
  for (auto& [id, e] : entries_) {
    auto o = e.object.lock();
    if (!o || !world_->isSimulated(e.handle)) continue;
    const Pose p = world_->pose(e.handle);
    o->setPosition(p.position);
    o->setRotation(p.rotation);
  }
  deliver(begins_, true);
  deliver(stays_, false);
}

void PhysicsSystem::deliver(const std::vector<PhysicsWorld::Contact>& contacts, bool begin) {
  auto objectFor = [this](uint64_t key) -> std::shared_ptr<SceneObject> {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second.object.lock();
  };
  for (const auto& contact : contacts) {
    auto a = objectFor(contact.keyA);
    // touchingPairs puts the lower handle first and handles count up, so b is the entry added
    // later.
    auto b = objectFor(contact.keyB);
    if (!a || !b) continue;
    // The newer body hears first: a freshly sent bit that runs into one already on the ring
    // is the one whose handler decides, so it is the one that breaks.
    for (auto [self, other] : {std::pair{b, a}, std::pair{a, b}}) {
      if (self->destroyed()) continue;
      const Contact info{other->ref()};
      // The list is copied because a handler may add or remove components during the walk.
      for (auto& c : std::vector(self->components())) {
        if (!c->isActiveAndEnabled()) continue;
        engine_.guarded(*c, [&] { begin ? c->onContactBegin(info) : c->onContactStay(info); });
      }
    }
  }
}

}  // namespace engine
