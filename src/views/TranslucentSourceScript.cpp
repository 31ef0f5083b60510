/*
 * Moves a blur's strength by one step per update while a fade flag is up, and drops the flag once
 * the limit is reached. The blur itself is looked up by BlurIn and BlurOut, so until one of them
 * has found it, update does nothing, even with a flag set.
 */
#include "views/TranslucentSourceScript.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"

namespace game {

void TranslucentSourceScript::describe(engine::TypeBuilder<TranslucentSourceScript>& t) {
  t.field("blurIn", &TranslucentSourceScript::blurIn)
      .field("blurOut", &TranslucentSourceScript::blurOut)
      .field("blurTime", &TranslucentSourceScript::blurTime)
      .method("BlurIn", &TranslucentSourceScript::BlurIn)
      .method("BlurOut", &TranslucentSourceScript::BlurOut);
}

void TranslucentSourceScript::takeBlurSource() { blurSettings = find<engine::BackdropBlur>(); }

void TranslucentSourceScript::BlurIn() {
  takeBlurSource();
  blurIn = true;
}

void TranslucentSourceScript::BlurOut() {
  takeBlurSource();
  blurOut = true;
}

float TranslucentSourceScript::strength() const {
  const auto* blur = blurSettings.lock();
  // A blur that is gone, or was not looked up yet, reads as no blur.
  return blur ? blur->strength : 0.f;
}

void TranslucentSourceScript::update() {
  auto* blur = blurSettings.lock();
  if (!blur) return;
  if (blurIn) {
    blur->strength += blurTime;
    // A step may overshoot, so the limit is written back: with a step of 7, 35 becomes 42 and is
    // set to 40.
    if (blur->strength >= maxBlur) {
      blur->strength = engine::BackdropBlur::kMaxStrength;
      blurIn = false;
    }
  }
  if (blurOut) {
    blur->strength -= blurTime;
    if (blur->strength <= minBlur) {
      blur->strength = minBlur;
      blurOut = false;
    }
  }
}

void TranslucentSourceScript::onAppQuit() {
  // Takes the blur off at once, without a fade, as no further frames can be counted on.
  if (auto* blur = blurSettings.lock()) blur->strength = 0.f;
}

}  // namespace game
