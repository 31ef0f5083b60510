#include "engine/render/Renderers.h"

#include "engine/Engine.h"

namespace engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("shape", &MeshRenderer::shape).field("size", &MeshRenderer::size).field("material", &MeshRenderer::material);
}

void TextLabel::describe(TypeBuilder<TextLabel>& t) {
  t.field("text", &TextLabel::text).field("color", &TextLabel::color).field("fontSize", &TextLabel::fontSize);
}

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("background", &Camera::background);
}
int Camera::pixelWidth() const { return engine().screenWidth; }
int Camera::pixelHeight() const { return engine().screenHeight; }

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
void ParticleEffect::play() { startedAt_ = engine().time().time; }
void ParticleEffect::stop() { startedAt_ = -1.0; }
float ParticleEffect::age() const { return startedAt_ < 0 ? -1.f : static_cast<float>(engine().time().time - startedAt_); }
bool ParticleEffect::isPlaying() const { return startedAt_ >= 0 && age() <= duration; }

void Animator::describe(TypeBuilder<Animator>&) {}
bool Animator::getBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("onPress", &Button::onPress).field("interactable", &Button::interactable).method("press", &Button::press);
}
void Button::press() {
  if (!interactable) return;
  for (auto& binding : onPress) binding.invoke();
}

}  // namespace engine
