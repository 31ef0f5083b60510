#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/data/Describable.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PressDispatcher.h"

namespace engine {

class Registry;

class Store;
class PhysicsSystem;
class SceneLoad;

struct EngineConfig {
  std::filesystem::path resourceRoot;
  std::shared_ptr<const Registry> registry;
  std::shared_ptr<Store> store;  // in memory when not given
  int screenWidth = 1080;
  int screenHeight = 1920;
};

// The running game: the loaded scene, its clocks, input, physics, stored settings and
// services, and the frame that drives them all.
class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- scene
  SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr);
  // Copies a template into the scene; none when the template is missing or broken (logged).
  Ref<SceneObject> instantiate(const std::string& templatePath, glm::vec3 position = {},
                               glm::quat rotation = {1, 0, 0, 0}, SceneObject* parent = nullptr);
  Ref<SceneObject> instantiate(const Template& tmpl, glm::vec3 position = {}, glm::quat rotation = {1, 0, 0, 0},
                               SceneObject* parent = nullptr);
  // Destruction happens at the end of the frame.
  void destroy(SceneObject& object);
  // Survives scene loads; only one such object is kept.
  void markPersistent(SceneObject& object);
  // The scene "Scenes/<name>" replaces the current one at the end of this frame.
  void loadScene(const std::string& name);
  // Replaces the scene at once (before the first frame, or from a tool); false when missing.
  bool loadSceneNow(const std::string& name);
  // Builds the scene "Scenes/<name>" over the next frames, sceneLoadObjectsPerFrame objects a
  // frame, while the current one plays on; then it replaces the current one. A newer load of
  // either kind cancels it.
  std::shared_ptr<const SceneLoad> loadSceneAsync(const std::string& name);
  int sceneLoadObjectsPerFrame = 12;
  const std::string& sceneName() const { return sceneName_; }
  // The scene the game asked for (loadScene) that could not be loaded, or empty. The game
  // cannot go on as it meant to, so the front end ends it with the file's own error.
  const std::string& failedScene() const { return failedScene_; }
  const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }

  // --- finding
  // The first live instance of exactly class T on an object active in the hierarchy.
  template <class T>
  Ref<T> find() const {
    for (Component* c : componentsOf(typeid(T)))
      if (c && c->object().activeInHierarchy()) return static_cast<T*>(c)->template ref<T>();
    return {};
  }
  template <class T>
  std::vector<T*> findAll() const {
    std::vector<T*> result;
    for (Component* c : componentsOf(typeid(T)))
      if (c && c->object().activeInHierarchy()) result.push_back(static_cast<T*>(c));
    return result;
  }
  Ref<SceneObject> findWithTag(const std::string& tag) const;
  // Every live instance of exactly class T, on active objects or not, in the order made.
  template <class T>
  std::vector<T*> allInstances() const {
    std::vector<T*> result;
    for (Component* c : componentsOf(typeid(T)))
      if (c) result.push_back(static_cast<T*>(c));
    return result;
  }
  // Grows each time an instance of exactly class T is made or destroyed: while it stands
  // still, a list taken with allInstances holds.
  template <class T>
  uint64_t instanceChanges() const {
    auto it = byType_.find(std::type_index(typeid(T)));
    return it == byType_.end() ? 0 : it->second.changes;
  }

  // --- the frame
  // One frame of dt seconds of real time, in the engine's fixed order.
  void frame(float dt);
  // Queues work for the main thread; safe to call from any thread.
  void post(std::function<void()> work);
  // A way to post that a worker thread may keep: once the engine is gone, what it posts is
  // dropped instead of reaching a dead queue.
  using Poster = std::function<void(std::function<void()>)>;
  Poster poster() const;
  // The same, for work that runs once this many seconds of unscaled time have passed.
  using DelayedPoster = std::function<void(double seconds, std::function<void()>)>;
  DelayedPoster delayedPoster() const;
  // Input from the platform or a script is applied at the start of the next frame.
  Input& input() { return input_; }
  std::function<void()> beforeFrame;  // platform events: the front end or a script feeds input here
  std::function<void()> onDraw;       // drawing, between routines and end-of-frame routines

  // --- what components reach
  Time& time() { return time_; }
  Store& store() { return *store_; }
  Services& services() { return services_; }
  const Services& services() const { return services_; }
  Log& log() { return log_; }
  Resources& resources() { return resources_; }
  const Registry& registry() const { return *registry_; }
  PhysicsSystem& physics() { return *physics_; }
  RoutineScheduler& routines() { return routines_; }
  PointerDispatcher& pointers() { return pointers_; }
  int screenWidth = 1080;
  int screenHeight = 1920;

  // An error that escaped a component's call: logged with the class and handed on.
  void reportError(const Component& component, const std::string& what);
  // An error a component caught and survived: handed on to the crash reporter only, as the
  // component writes its own log line.
  void reportCaught(const Component& component, const std::string& what);
  std::function<void(const std::string& className, const std::string& what)> crashReporter;
  // Runs one of a component's calls, catching what escapes it.
  template <class F>
  void guarded(Component& c, F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      reportError(c, e.what());
    } catch (...) {
      reportError(c, "unknown error");
    }
  }

  // --- used by SceneObject and Component
  void registerComponent(Component& c);
  void activate(Component& c);
  void deactivate(Component& c);
  void beginBatch() { ++batch_; }
  void endBatch();
  int batchDepth() const { return batch_; }
  void queueActivation(Component& c) { batchActivations_.push_back(&c); }
  std::vector<std::shared_ptr<SceneObject>>& rootList() { return roots_; }
  uint64_t nextObjectId() { return ++lastObjectId_; }

 private:
  // A class's components in the order they were made; a destroyed one leaves an empty slot
  // until the lists are closed up at the end of the frame or of a scene load.
  const std::vector<Component*>& componentsOf(std::type_index type) const;
  void runStarts();
  void runUpdates();
  void runPosted();
  void destroyNow(SceneObject& object);
  void forget(Component& c);
  void closeUpLists();
  void flushDestroyed();
  void clearScene();
  void stepSceneLoad();
  void swapInSceneLoad();
  void endSceneLoad(bool failed);

  std::shared_ptr<const Registry> registry_;
  Log log_;
  Time time_;
  Services services_;
  std::shared_ptr<Store> store_;
  Resources resources_;
  Input input_;
  std::unique_ptr<PhysicsSystem> physics_;
  RoutineScheduler routines_;
  PressDispatcher presses_;
  PointerDispatcher pointers_;

  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::string sceneName_;
  std::string failedScene_;
  std::string pendingScene_;
  std::shared_ptr<SceneLoad> sceneLoad_;
  std::vector<std::weak_ptr<SceneObject>> toDestroy_;
  struct ClassList {
    std::vector<Component*> components;
    bool holed = false;
    uint64_t changes = 0;
  };
  std::unordered_map<std::type_index, ClassList> byType_;
  std::vector<ClassList*> holedLists_;  // map values stay put, and no class is ever removed
  std::vector<std::weak_ptr<Component>> toStart_;
  std::vector<Component*> updaters_;
  bool updatersHoled_ = false;
  bool updating_ = false;  // updaters_ keeps its places while the updates run over it
  std::vector<Component*> batchActivations_;
  int batch_ = 0;
  uint64_t lastObjectId_ = 0;
  struct Mailbox {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
    std::vector<std::pair<double, std::function<void()>>> delayed;  // seconds from when it arrives
  };
  struct Due {
    double at;
    std::function<void()> work;
  };
  std::vector<Due> due_;
  std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
};

// Component helpers that need the engine's full type.
template <class T>
Ref<T> Component::find() const {
  return engine().find<T>();
}
template <class T>
std::vector<T*> Component::findAll() const {
  return engine().findAll<T>();
}

}  // namespace engine
