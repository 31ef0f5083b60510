#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/data/Describable.h"
#include "engine/render/Material.h"

namespace engine {

// A simple shape drawn with a material: "capsule", "sphere", "box", "cylinder" or "ring".
// Its switch (enabled) hides or shows it.
class MeshRenderer final : public Component {
 public:
  static void describe(TypeBuilder<MeshRenderer>& t);
  std::string shape = "box";
  glm::vec3 size{1.f};
  MaterialRef material;
};

// Text on a canvas, inside the object's layout rectangle. With richText, <b>…</b>,
// <color=#rrggbb>…</color> and <size=N>…</size> tags style parts of it.
class TextLabel : public Component {
 public:
  static void describe(TypeBuilder<TextLabel>& t);
  std::string text;
  glm::vec4 color{1.f};
  float fontSize = 48.f;  // reference units
  std::string alignment = "center";  // "left", "center" or "right"
  bool bold = false;
  bool richText = false;
  // Empty: the body font; "display": the titles' font.
  std::string font;
};

// Shakes its camera for a moment: the front end adds offset() to the camera's position.
class CameraShake final : public Component {
 public:
  static void describe(TypeBuilder<CameraShake>& t);
  void Shake();
  glm::vec3 offset() const;
  float strength = 0.15f;
  float duration = 0.4f;

 private:
  double startedAt_ = -1.0;
};

// Moves its object along a path of points at a speed, while its move switch is on.
class PathFollower : public Component {
 public:
  static void describe(TypeBuilder<PathFollower>& t);
  void update() override;
  std::vector<glm::vec3> points;  // world positions
  float speed = 5.f;
  std::string endOfPath = "stop";  // "stop" or "loop"
  float distanceTravelled = 0.f;
  bool move = false;
  float length() const;
  // Position and heading (degrees about y) at a distance along the path.
  glm::vec3 pointAt(float distance, float* headingDegrees = nullptr) const;
};

// A perspective view of the scene; its pixel size is the screen's.
class Camera final : public Component {
 public:
  static void describe(TypeBuilder<Camera>& t);
  float fieldOfView = 60.f;
  float nearClip = 0.1f;
  float farClip = 100.f;
  glm::vec4 background{0.f, 0.f, 0.f, 1.f};
  int pixelWidth() const;
  int pixelHeight() const;
  // Where a world point lands on the screen, in pixels from the bottom-left corner as touches
  // and layout rectangles are measured; nothing for points behind the near plane.
  std::optional<glm::vec2> screenPoint(const glm::vec3& world) const;
};

// A burst of particles; the front end draws it while it plays.
class ParticleEffect final : public Component {
 public:
  static void describe(TypeBuilder<ParticleEffect>& t);
  void awake() override;
  void play();
  void stop();
  bool isPlaying() const;
  // Seconds since the burst started, or a negative value when it has not played.
  float age() const;

  int32_t count = 40;
  float duration = 1.5f;
  float speed = 2.f;
  float gravity = 4.f;
  float size = 0.05f;
  glm::vec4 color{1.f};
  bool playOnAwake = false;
  int32_t seed = 1;

 private:
  double startedAt_ = -1.0;
};

// The animation state machine's parameters, which the front end's poses are keyed on.
class Animator : public Component {
 public:
  static void describe(TypeBuilder<Animator>& t);
  void setBool(const std::string& name, bool value) { bools_[name] = value; }
  bool getBool(const std::string& name) const;
  // Ends any recorded playback the animator was running.
  void stopPlayback() { ++playbackStops_; }
  int playbackStops() const { return playbackStops_; }

 private:
  std::map<std::string, bool> bools_;
  int playbackStops_ = 0;
};

// A pressable control: each binding's "Class.Method" is called in order, then the actions
// that code added.
class Button : public Component {
 public:
  static void describe(TypeBuilder<Button>& t);
  void press();
  void addAction(std::function<void()> action) { actions_.push_back(std::move(action)); }
  std::vector<MethodBinding> onPress;
  bool interactable = true;
  // Whether a finger is down on it now, having begun there: the front end draws it pressed.
  bool held() const { return held_; }
  void setHeld(bool held) { held_ = held; }

 private:
  std::vector<std::function<void()>> actions_;
  bool held_ = false;
};

}  // namespace engine
