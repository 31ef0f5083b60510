#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/scene/Ref.h"

namespace engine {

struct Template;
class TemplateCopy;
class SceneObject;

// A scene being built while the current one plays on: the file is read in one frame, then a
// few objects are made in each frame under a hidden holder, and once all exist the new scene
// takes the old one's place. Progress runs from 0 to 0.9 while objects are made, as their
// count says, and is 1 once the new scene has taken over.
class SceneLoad {
 public:
  SceneLoad();
  ~SceneLoad();
  const std::string& scene() const { return name_; }
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // The scene file was missing or broken, or a direct load replaced this one; nothing changed.
  bool failed() const { return failed_; }

  static constexpr float kBuiltShare = 0.9f;

 private:
  friend class Engine;
  std::string name_;
  std::shared_ptr<const Template> scene_;
  Ref<SceneObject> holder_;
  std::unique_ptr<TemplateCopy> copy_;
  size_t total_ = 0;
  size_t built_ = 0;
  float progress_ = 0.f;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace engine
