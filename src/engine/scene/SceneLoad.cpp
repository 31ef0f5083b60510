#include "engine/scene/SceneLoad.h"

#include "engine/Engine.h"
#include "engine/data/TemplateCopy.h"

namespace engine {

SceneLoad::SceneLoad() = default;
SceneLoad::~SceneLoad() = default;

std::shared_ptr<const SceneLoad> Engine::loadSceneAsync(const std::string& name) {
  if (sceneLoad_) endSceneLoad(true);  // one load at a time: the newer one wins
  sceneLoad_ = std::make_shared<SceneLoad>();
  sceneLoad_->name_ = name;
  return sceneLoad_;
}

void Engine::endSceneLoad(bool failed) {
  auto load = std::exchange(sceneLoad_, nullptr);
  load->failed_ = failed;
  load->done_ = true;
  load->copy_.reset();
  if (auto* holder = load->holder_.lock()) destroyNow(*holder);
  if (!failed) load->progress_ = 1.f;
}

void Engine::stepSceneLoad() {
  SceneLoad& load = *sceneLoad_;
  if (!load.scene_) {
    load.scene_ = resources_.loadTemplate("Scenes/" + load.name_);
    if (!load.scene_) {
      failedScene_ = load.name_;  // the file's own error has been told already
      log_.write("Engine", "cannot load scene " + load.name_);
      endSceneLoad(true);
      return;
    }
    SceneObject& holder = createObject("(loading " + load.name_ + ")");
    holder.setActive(false);  // what is built under it sleeps until the swap
    load.holder_ = holder.ref();
    load.copy_ = std::make_unique<TemplateCopy>(*this, *load.scene_, &holder);
    load.total_ = TemplateCopy::objectCount(*load.scene_);
  } else if (!load.holder_) {
    endSceneLoad(true);
    return;
  } else if (load.copy_->rootsBuilt() < load.scene_->roots.size()) {
    size_t made = 0;
    const size_t budget = static_cast<size_t>(std::max(1, sceneLoadObjectsPerFrame));
    while (made < budget && load.copy_->buildNext(&made)) {
    }
    load.built_ = std::min(load.total_, load.built_ + made);
  } else {
    swapInSceneLoad();
    return;
  }
  // The file counts as one step, each object as one more.
  load.progress_ = SceneLoad::kBuiltShare * static_cast<float>(load.built_ + 1) / static_cast<float>(load.total_ + 1);
}

void Engine::swapInSceneLoad() {
  SceneLoad& load = *sceneLoad_;
  load.copy_->finish();
  SceneObject& holder = *load.holder_.lock();
  for (auto& root : std::vector(roots_))
    if (!root->persistent_ && root.get() != &holder) destroyNow(*root);
  sceneName_ = load.name_;
  beginBatch();  // the whole scene is in place before any of it awakes
  for (auto& built : std::vector(holder.children())) built->setParent(nullptr, false);
  endBatch();
  endSceneLoad(false);
}

}  // namespace engine
