/*
 * Keeps the scene's object tree and runs the frame that drives it. A component enters through
 * registerComponent, which files it by exact class and, if its type wants updates, in updaters_;
 * activate then awakes it and queues its start for runStarts. Leaving goes in stages: destroy
 * marks and queues, flushDestroyed hands the object to destroyNow late in the frame, forget
 * empties the component's slots, and closeUpLists removes the gaps. Other threads reach the engine
 * through the locked mailbox, which runPosted empties once a frame.
 */
#include "engine/Engine.h"

#include "engine/data/Registry.h"
#include "engine/data/Template.h"

#include <algorithm>
#include <utility>

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneLoad.h"
#include "engine/store/Store.h"

namespace engine {

Engine::Engine(EngineConfig config)
    : screenWidth(config.screenWidth),
      screenHeight(config.screenHeight),
      registry_(std::move(config.registry)),
      store_(config.store ? std::move(config.store) : std::shared_ptr<Store>(Store::inMemory())),
      resources_(config.resourceRoot, *registry_, log_),
      physics_(std::make_unique<PhysicsSystem>(*this)),
      routines_([this](Component& c, const std::string& what) { reportError(c, what); }) {}

Engine::~Engine() {
  sceneLoad_.reset();
  beginBatch();  // nothing awakes while the scene is torn down
  clearScene();
  // clearScene spares the persistent root, so it goes here. The loop runs over a copy because
  // destroyNow erases from roots_.
  for (auto& root : std::vector(roots_)) destroyNow(*root);
  roots_.clear();
}

// The parent's child list, or roots_ without a parent, owns the new object; the caller gets a
// plain reference that lasts as long as the object does.
SceneObject& Engine::createObject(const std::string& name, SceneObject* parent) {
  auto object = std::make_shared<SceneObject>(*this, nextObjectId(), name);
  SceneObject& ref = *object;
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  return ref;
}

// The mark hides the object from findWithTag at once, and a second call does nothing. The queue
// holds weak references, so an object that dies with its parent first is skipped.
void Engine::destroy(SceneObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  toDestroy_.push_back(object.weak_from_this());
}

void Engine::markPersistent(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  for (auto& r : roots_) r->persistent_ = false;  // one services object survives scene loads
  root->persistent_ = true;
}

// Keeps just the name, so the last call in a frame wins.
void Engine::loadScene(const std::string& name) { pendingScene_ = name; }

// The template is loaded before anything is torn down: on false, the current scene and a load in
// progress stay as they were.
bool Engine::loadSceneNow(const std::string& name) {
  auto scene = resources_.loadTemplate("Scenes/" + name);
  if (!scene) return false;
  if (sceneLoad_) endSceneLoad(true);
  clearScene();
  sceneName_ = name;
  instantiate(*scene);
  closeUpLists();
  return true;
}

void Engine::clearScene() {
  for (auto& root : std::vector(roots_))
    if (!root->persistent_) destroyNow(*root);
}

Ref<SceneObject> Engine::findWithTag(const std::string& tag) const {
  // Depth first over the active part of the scene.
  std::vector<SceneObject*> open;
  // Pushed in reverse, so the first root is popped first and its whole branch is searched before
  // the second root.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) open.push_back(it->get());
  while (!open.empty()) {
    SceneObject* o = open.back();
    open.pop_back();
    // The children of a skipped object are not pushed, so its whole branch is left out.
    if (!o->active_ || o->destroyed_) continue;
    if (o->tag == tag) return o->ref();
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) open.push_back(it->get());
  }
  return {};
}

// A class with no entry gives a shared empty list, so callers can loop without a check, but they
// must skip null slots.
const std::vector<Component*>& Engine::componentsOf(std::type_index type) const {
  static const std::vector<Component*> none;
  auto it = byType_.find(type);
  return it == byType_.end() ? none : it->second.components;
}

void Engine::registerComponent(Component& c) {
  ClassList& list = byType_[std::type_index(typeid(c))];
  // The component remembers its slot, so forget can empty it without a search.
  c.typeSlot_ = list.components.size();
  list.components.push_back(&c);
  ++list.changes;
  if (!c.type_) c.type_ = registry_->byType(typeid(c));
  if (c.type_ && c.type_->wantsUpdate) {
    c.updateSlot_ = updaters_.size();
    updaters_.push_back(&c);
  }
  if (c.object().activeInHierarchy()) {
    // During a batched build the component waits, so its awake does not meet a half-built scene.
    if (batch_ > 0)
      batchActivations_.push_back(&c);
    else
      activate(c);
  }
}

// Only the outermost call activates: with batch_ at 2 the first call returns at 1, the second
// reaches 0. The list is moved out first because an awake may start a batch of its own, and
// activity is asked again because it may have changed since queueing.
void Engine::endBatch() {
  if (--batch_ > 0) return;
  auto pending = std::move(batchActivations_);
  batchActivations_.clear();
  for (Component* c : pending)
    if (c->object().activeInHierarchy()) activate(*c);
}

// Awake comes once, even for a disabled component, while onEnable comes at each activation if
// enabled. The flag is set before the call, so an awake that throws is not repeated.
void Engine::activate(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    guarded(c, [&] { c.awake(); });
    toStart_.push_back(c.weak_from_this());
  }
  if (c.enabled_) guarded(c, [&] { c.onEnable(); });
}

void Engine::deactivate(Component& c) {
  if (c.awoken_ && c.enabled_) guarded(c, [&] { c.onDisable(); });
}

void Engine::reportError(const Component& component, const std::string& what) {
  log_.write(component.className(), "Exception: " + what);
  reportCaught(component, what);
}

void Engine::reportCaught(const Component& component, const std::string& what) {
  if (crashReporter) crashReporter(component.className(), what);
}

void Engine::post(std::function<void()> work) {
  std::lock_guard lock(mailbox_->mutex);
  mailbox_->work.push_back(std::move(work));
}

Engine::Poster Engine::poster() const {
  return [box = std::weak_ptr<Mailbox>(mailbox_)](std::function<void()> work) {
    // The locked pointer also keeps the mutex alive for this call if the engine ends meanwhile.
    if (auto open = box.lock()) {
      std::lock_guard lock(open->mutex);
      open->work.push_back(std::move(work));
    }
  };
}

Engine::DelayedPoster Engine::delayedPoster() const {
  return [box = std::weak_ptr<Mailbox>(mailbox_)](double seconds, std::function<void()> work) {
    if (auto open = box.lock()) {
      std::lock_guard lock(open->mutex);
      open->delayed.emplace_back(seconds, std::move(work));
    }
  };
}

// The queues are swapped out under the lock and run without it, so work may post again without a
// deadlock; what it posts runs next frame.
void Engine::runPosted() {
  std::vector<std::function<void()>> work;
  std::vector<std::pair<double, std::function<void()>>> delayed;
  {
    std::lock_guard lock(mailbox_->mutex);
    work.swap(mailbox_->work);
    delayed.swap(mailbox_->delayed);
  }
  // The delay counts from this pickup: 0.5 seconds collected at unscaled time 10 is due in the
  // first frame at 10.5 or later.
  for (auto& [seconds, w] : delayed) due_.push_back({time_.unscaledTime + seconds, std::move(w)});
  for (size_t i = 0; i < due_.size();) {
    if (due_[i].at <= time_.unscaledTime) {
      work.push_back(std::move(due_[i].work));
      due_.erase(due_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (auto& w : work) w();
}

void Engine::runStarts() {
  // Components made during a start get theirs in the same pass.
  for (size_t i = 0; i < toStart_.size(); ++i) {
    auto c = toStart_[i].lock();
    if (!c || c->started_) continue;
    // An inactive or disabled component stays queued until a later pass finds it active.
    if (!c->isActiveAndEnabled()) continue;
    c->started_ = true;
    guarded(*c, [&] { c->start(); });
  }
  std::erase_if(toStart_, [](const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    return !c || c->started_;
  });
}

void Engine::runUpdates() {
  // Those made during the updates wait for the next frame.
  const size_t count = updaters_.size();
  // An update may load a scene at once; while this is set, closeUpLists leaves updaters_ alone, so
  // no component shifts under the loop and destroyed ones read as null.
  updating_ = true;
  for (size_t i = 0; i < count; ++i) {
    Component* c = updaters_[i];
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    guarded(*c, [&] { c->update(); });
  }
  updating_ = false;
}

// The clocks move first, so everything in the frame sees the same time. With dt 0.02 and timeScale
// 0.5, deltaTime is 0.01 while unscaledTime gains the full 0.02.
void Engine::frame(float dt) {
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  if (beforeFrame) beforeFrame();
  input_.beginFrame();
  runPosted();
  presses_.process(*this);
  pointers_.process(*this);
  runStarts();
  physics_->advance(time_.deltaTime);
  runUpdates();
  routines_.resumeFrameWaits(time_);
  if (onDraw) onDraw();
  routines_.resumeEndOfFrame(time_);
  flushDestroyed();
  if (!pendingScene_.empty()) {
    // Cleared before loading, so a loadScene call made while the new scene is built is kept for
    // the next frame.
    const std::string name = std::exchange(pendingScene_, {});
    if (!loadSceneNow(name)) {
      failedScene_ = name;  // the file's own error has been told already
      log_.write("Engine", "cannot load scene " + name);
    }
  } else if (sceneLoad_) {
    stepSceneLoad();
  }
  closeUpLists();
}

void Engine::flushDestroyed() {
  // Moved out first: what a destruction hook destroys goes into a fresh queue for the next flush.
  auto list = std::move(toDestroy_);
  toDestroy_.clear();
  for (auto& w : list)
    if (auto o = w.lock()) destroyNow(*o);
}

// Leaves an empty slot in each list, so tearing down a scene of n objects costs n steps, not
// n² (a scene torn down twice over, as when a destruction hook loads a scene, forgets once).
void Engine::forget(Component& c) {
  if (c.typeSlot_ == Component::kNoSlot) return;
  ClassList& list = byType_.at(std::type_index(typeid(c)));
  list.components[std::exchange(c.typeSlot_, Component::kNoSlot)] = nullptr;
  ++list.changes;
  if (!list.holed) {
    list.holed = true;
    holedLists_.push_back(&list);
  }
  if (c.updateSlot_ != Component::kNoSlot) {
    updaters_[std::exchange(c.updateSlot_, Component::kNoSlot)] = nullptr;
    updatersHoled_ = true;
  }
  if (!batchActivations_.empty()) std::erase(batchActivations_, &c);  // empty but inside a batched build
}

namespace {

// Drops the holes from one of the engine's lists, keeping the order, and tells each component
// its new place in it.
void closeUpSlots(std::vector<Component*>& list, size_t Component::*slot) {
  // Works in place, as kept never passes the reading position: A, null, C becomes A in slot 0 and
  // C in slot 1, with size 2.
  size_t kept = 0;
  for (Component* c : list)
    if (c) {
      c->*slot = kept;
      list[kept++] = c;
    }
  list.resize(kept);
}

}  // namespace

// Closes up the slots the destroyed components left, keeping everyone's order.
void Engine::closeUpLists() {
  for (ClassList* list : holedLists_) {
    closeUpSlots(list->components, &Component::typeSlot_);
    list->holed = false;
  }
  holedLists_.clear();
  if (!updatersHoled_ || updating_) return;
  closeUpSlots(updaters_, &Component::updateSlot_);
  updatersHoled_ = false;
}

// Children go first, while their parent link still stands, so activeInHierarchy still answers for
// them. Each child erases itself from children_, hence the copy, and keep holds the object alive
// once its owner's list lets go of it.
void Engine::destroyNow(SceneObject& object) {
  auto keep = object.shared_from_this();
  object.destroyed_ = true;
  for (auto& child : std::vector(object.children_)) destroyNow(*child);
  for (auto& c : object.components_) {
    // Components that never awoke get neither hook.
    if (c->awoken_ && object.activeInHierarchy() && c->enabled_) guarded(*c, [&] { c->onDisable(); });
    if (c->awoken_) guarded(*c, [&] { c->onDestroy(); });
    forget(*c);
  }
  physics_->forget(object);
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  std::erase(siblings, keep);
  object.parent_ = nullptr;
}

}  // namespace engine
