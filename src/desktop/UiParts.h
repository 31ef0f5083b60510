#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class SceneObject;
class Component;
class Canvas;
class Button;
class RectMask;
class BackdropBlur;
class Image;
class DropShadow;
class VectorIcon;
class TextLabel;
}  // namespace engine
namespace game {
class VideoPlayer;
}

namespace desktop {

// The components of a scene object that the UI drawer looks at.
struct UiParts {
  engine::Canvas* canvas = nullptr;
  engine::Button* button = nullptr;
  engine::RectMask* mask = nullptr;
  engine::BackdropBlur* blur = nullptr;
  engine::Image* image = nullptr;
  engine::DropShadow* shadow = nullptr;
  engine::VectorIcon* icon = nullptr;
  game::VideoPlayer* video = nullptr;
  engine::TextLabel* label = nullptr;
};

// Each object's parts, sorted out once and kept while the object holds the very same
// components: asking an object for each kind of part every frame costs a type check per
// component per kind. A kept entry watches its components without keeping them alive, so a
// component taken away, or put in the place of another, is seen at once.
class UiPartsIndex {
 public:
  const UiParts& of(const engine::SceneObject& object);
  // A frame begins: objects not drawn for a while are forgotten.
  void nextFrame();
  size_t sortedOut() const { return sortedOut_; }

 private:
  struct Kept {
    UiParts parts;
    std::vector<const engine::Component*> components;
    std::vector<std::weak_ptr<engine::Component>> alive;
    uint64_t lastSeen = 0;
    bool sorted = false;
    bool stillHeldBy(const engine::SceneObject& object) const;
  };
  static UiParts sortOut(const engine::SceneObject& object);

  Kept& find(const engine::SceneObject& object);

  std::unordered_map<const engine::SceneObject*, Kept> kept_;
  // The objects in the order the last frames asked for them: a frame asks in the same order
  // as the one before, so most are found at the next place without a search.
  std::vector<std::pair<const engine::SceneObject*, Kept*>> order_;
  size_t next_ = 0;
  uint64_t frame_ = 0;
  size_t sortedOut_ = 0;
};

}  // namespace desktop
