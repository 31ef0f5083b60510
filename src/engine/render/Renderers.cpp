/*
 * Holds the state and the arithmetic behind what is drawn, while the drawing itself happens
 * elsewhere. The describe functions bind field and method names to members. Effects store only a
 * start time and work out their age from the engine clock when asked, so they need no update of
 * their own. The path follower does advance every frame, and the camera adds the offset of a shake
 * on the same object before projecting a point.
 */
#include "engine/render/Renderers.h"

#include "engine/data/Registry.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("shape", &MeshRenderer::shape).field("size", &MeshRenderer::size).field("material", &MeshRenderer::material);
}

void TextLabel::describe(TypeBuilder<TextLabel>& t) {
  t.field("text", &TextLabel::text)
      .field("color", &TextLabel::color)
      .field("fontSize", &TextLabel::fontSize)
      .field("alignment", &TextLabel::alignment)
      .field("bold", &TextLabel::bold)
      .field("richText", &TextLabel::richText)
      .field("font", &TextLabel::font);
}

void CameraShake::describe(TypeBuilder<CameraShake>& t) {
  t.field("strength", &CameraShake::strength).field("duration", &CameraShake::duration).method("Shake", &CameraShake::Shake);
}
// Unscaled time lets the shake run on through a pause. Calling again restarts it from full
// strength.
void CameraShake::Shake() { startedAt_ = engine().time().unscaledTime; }
glm::vec3 CameraShake::offset() const {
  if (startedAt_ < 0) return glm::vec3(0.f);
  const float age = static_cast<float>(engine().time().unscaledTime - startedAt_);
  // Age is never negative here, so a duration of 0 also returns now, before the division by it.
  if (age >= duration) return glm::vec3(0.f);
  // A decaying wobble; the same at the same moment, so frames can be compared.
  const float fade = strength * (1.f - age / duration);
  // With strength 0.15 and duration 0.4, fade is 0.1125 at age 0.1. Depth stays 0, so the eye
  // moves only along world x and y.
  return {fade * std::sin(age * 71.f), fade * std::sin(age * 53.f + 1.3f), 0.f};
}

void PathFollower::describe(TypeBuilder<PathFollower>& t) {
  t.field("points", &PathFollower::points)
      .field("speed", &PathFollower::speed)
      .field("endOfPath", &PathFollower::endOfPath)
      .field("distanceTravelled", &PathFollower::distanceTravelled)
      .field("move", &PathFollower::move);
}
float PathFollower::length() const {
  float total = 0.f;
  for (size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
  return total;
}
glm::vec3 PathFollower::pointAt(float distance, float* headingDegrees) const {
  if (points.empty()) return object().position();
  const float total = length();
  // On a path of length 10, distance 23 wraps to 3. The check on total avoids a remainder by zero
  // when all points coincide.
  if (endOfPath == "loop" && total > 0.f) distance = std::fmod(distance, total);
  for (size_t i = 1; i < points.size(); ++i) {
    const glm::vec3 leg = points[i] - points[i - 1];
    const float legLength = glm::length(leg);
    // The last leg takes whatever distance is left. With legs of 3 and 4, distance 5 leaves 2 and
    // lands halfway along the second; distance 9 leaves 6, which is cut to 4, the end point.
    if (distance <= legLength || i + 1 == points.size()) {
      // Heading 0 faces +z and 90 faces +x. A leg of no length has no direction, so the caller's
      // value stays as it was.
      if (headingDegrees && legLength > 0.f) *headingDegrees = glm::degrees(std::atan2(leg.x, leg.z));
      return points[i - 1] + leg * (legLength > 0.f ? std::min(distance, legLength) / legLength : 0.f);
    }
    distance -= legLength;
  }
  // Reached only with a single point, since two or more always return from the last leg.
  return points.front();
}
void PathFollower::update() {
  if (!move || points.empty()) return;
  distanceTravelled += speed * engine().time().deltaTime;
  float heading = 0.f;
  object().setPosition(pointAt(distanceTravelled, &heading));
  object().setRotation(quatFromEuler({0.f, heading, 0.f}));
}

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("background", &Camera::background);
}
int Camera::pixelWidth() const { return engine().screenWidth; }
int Camera::pixelHeight() const { return engine().screenHeight; }

// The front end's perspective: the camera looks along its local +z, the field of view is
// vertical, and its shake moves the eye.
std::optional<glm::vec2> Camera::screenPoint(const glm::vec3& world) const {
  glm::vec3 eye = object().position();
  if (auto* shake = object().getComponent<CameraShake>()) eye += shake->offset();
  const glm::quat rotation = object().rotation();
  const glm::vec3 d = world - eye;
  // Dotting with the camera's rotated axes turns the world offset into right, up and forward
  // distances.
  const glm::vec3 v{glm::dot(d, rotation * glm::vec3(1, 0, 0)), glm::dot(d, rotation * glm::vec3(0, 1, 0)),
                    glm::dot(d, rotation * glm::vec3(0, 0, 1))};
  // With a positive nearClip this also keeps the divisions by v.z below away from zero.
  if (v.z < nearClip) return std::nullopt;
  const float w = static_cast<float>(std::max(1, pixelWidth())), h = static_cast<float>(std::max(1, pixelHeight()));
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // The result runs from -1 to 1 across the view. With a 90 degree field of view, a point 5 up and
  // 10 ahead has ny 0.5, which is pixel 600 of a height of 800.
  const float nx = v.x / (v.z * tanHalf * (w / h)), ny = v.y / (v.z * tanHalf);
  return glm::vec2{(nx + 1.f) * 0.5f * w, (ny + 1.f) * 0.5f * h};
}

void ParticleEffect::describe(TypeBuilder<ParticleEffect>& t) {
  t.field("count", &ParticleEffect::count)
      .field("duration", &ParticleEffect::duration)
      .field("speed", &ParticleEffect::speed)
      .field("gravity", &ParticleEffect::gravity)
      .field("size", &ParticleEffect::size)
      .field("color", &ParticleEffect::color)
      .field("playOnAwake", &ParticleEffect::playOnAwake)
      .field("seed", &ParticleEffect::seed)
      .method("play", &ParticleEffect::play);
}
void ParticleEffect::awake() {
  if (playOnAwake) play();
}
// Scaled time, unlike the camera shake, so a pause freezes the burst's age.
void ParticleEffect::play() { startedAt_ = engine().time().time; }
void ParticleEffect::stop() { startedAt_ = -1.0; }
// A start at time 0 is valid, so only a negative start means not playing.
float ParticleEffect::age() const { return startedAt_ < 0 ? -1.f : static_cast<float>(engine().time().time - startedAt_); }
bool ParticleEffect::isPlaying() const { return startedAt_ >= 0 && age() <= duration; }

void Animator::describe(TypeBuilder<Animator>&) {}
bool Animator::getBool(const std::string& name) const {
  // A name that was never set reads as false and is not added to the map.
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("onPress", &Button::onPress).field("interactable", &Button::interactable).method("press", &Button::press);
}
void Button::press() {
  if (!interactable) return;
  for (auto& binding : onPress) binding.invoke();
  // Runs over a copy, because an action may call addAction and reallocate the list. An action
  // added that way first runs on the next press.
  for (auto& action : std::vector(actions_)) action();
}

}  // namespace engine
