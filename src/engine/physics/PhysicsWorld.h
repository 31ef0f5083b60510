#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btCollisionWorld;
class btSphereShape;

namespace engine {

struct Pose {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

// Axes a body is held on. A bit the game moves by hand has every axis frozen.
enum Freeze : uint8_t {
  FreezePosX = 1,
  FreezePosY = 2,
  FreezePosZ = 4,
  FreezeRotX = 8,
  FreezeRotY = 16,
  FreezeRotZ = 32,
  FreezePosition = 7,
  FreezeRotation = 56,
  FreezeAll = 63,
};

// Collision detection and free-body motion for one scene.
//
// Every collider lives in a collision-only Bullet world, so a touch between two bits the game
// moves by hand is found like any other (a dynamics world would filter those pairs out, and
// costs several times more per step). Free bodies (released fragments) are integrated by
// Bullet's own rigid-body integration; contacts are reported, never resolved: nothing in the
// game bounces, a touch between bits fails the level and fragments fall through everything.
//
// Bodies never sleep. Handles are never reused. Calls with a handle that was never added or
// was removed throw engine::Error, except remove(), which ignores it.
class PhysicsWorld {
 public:
  using Handle = uint32_t;
  // keyA belongs to the entry added first.
  struct Contact {
    uint64_t keyA, keyB;
  };

  PhysicsWorld();  // gravity (0, -9.81, 0)
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Handle add(uint64_t key, const Pose& pose);
  void remove(Handle h);
  bool contains(Handle h) const;
  // Inactive entries neither move nor touch.
  void setActive(Handle h, bool active);

  // A capsule around the local axis (0 = x, 1 = y, 2 = z): radius, and height of the
  // cylindrical middle (total length height + 2 * radius), centred at `centre` in local space.
  void setCapsule(Handle h, float radius, float height, int axis, glm::vec3 centre = {});
  void setColliderEnabled(Handle h, bool enabled);

  // An entry with a body has mass; one without is a static collider.
  void setRigidBody(Handle h, float mass, bool useGravity, uint8_t frozen);
  void setMass(Handle h, float mass);
  void setUseGravity(Handle h, bool on);
  // Freezing an axis also stops any motion the body had along it.
  void setFrozen(Handle h, uint8_t frozen);
  // dv = impulse / mass, on the axes that are not frozen.
  void applyImpulse(Handle h, glm::vec3 impulse);

  // Held (no body, or every axis frozen) entries are moved by the game through setPose; the
  // world moves only simulated ones: with a body, active, and some axis free.
  bool isSimulated(Handle h) const;
  void setPose(Handle h, const Pose& pose);
  Pose pose(Handle h) const;
  glm::vec3 velocity(Handle h) const;

  // One fixed step: moves simulated entries, then reports every pair of enabled, active
  // colliders that overlap or touch, except pairs of two static colliders. A pair also in
  // contact at the previous step goes to `stays`, any other to `begins`. Both lists are
  // cleared first and come sorted by add order.
  void step(float dt, std::vector<Contact>& begins, std::vector<Contact>& stays);

 private:
  struct Entry;
  Entry& entry(Handle h) const;
  void attachCollider(Entry& e);
  void detachCollider(Entry& e);
  void updateMassProps(Entry& e);
  static bool simulated(const Entry& e);
  std::vector<std::pair<Handle, Handle>> touchingPairs();
  struct Box;
  std::vector<Box> boxes_;  // kept between steps to spare the allocation

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btCollisionWorld> world_;
  std::unique_ptr<btSphereShape> inertiaShape_;
  std::map<Handle, std::unique_ptr<Entry>> entries_;
  std::vector<std::pair<Handle, Handle>> touching_;  // sorted, as of the last step
  Handle next_ = 1;
};

}  // namespace engine
