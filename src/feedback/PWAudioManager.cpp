/*
 * Loads the clips and creates two players in Setup, then plays effects on audioSourceA and looping
 * music on audioSourceB. Setup must be called before anything can be heard, since start does not
 * do it; until then clips and players are null and the play calls return early. Starting a sound
 * also asks the stored switch each time, so a change applies from the next sound on.
 */
#include "feedback/PWAudioManager.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "state/StoredKeys.h"

namespace game {

void PWAudioManager::describe(engine::TypeBuilder<PWAudioManager>& t) {
  t.field("DEBUG_MODE", &PWAudioManager::DEBUG_MODE)
      .field("pwP", &PWAudioManager::pwP)
      .method("Setup", &PWAudioManager::Setup)
      .method("PlayButtonClickForwardSound", &PWAudioManager::PlayButtonClickForwardSound)
      .method("StopAllSound", &PWAudioManager::StopAllSound);
}

void PWAudioManager::start() {
  copyDebugFlag();
  trace("Start");
}

void PWAudioManager::Setup() {
  try {
    auto* device = services().get<platform::AudioDevice>();
    // The throw lands in the catch below, so a missing device is traced like a failed load and the
    // game carries on without sound.
    if (!device) throw engine::Error("no audio device");
    PWForwardSound = device->loadClip("Audio/PWCore/PWForwardSound");
    PWGameSound = device->loadClip("Audio/PWCore/PWGameSound");
    PWFailSound = device->loadClip("Audio/PWCore/PWFailSound");
    PWPassSound = device->loadClip("Audio/PWCore/PWPassSound");
    PWBackgroundMusic = device->loadClip("Audio/PWCore/PWBackgroundMusic");
    audioSourceA = device->createPlayer();
    audioSourceB = device->createPlayer();
  } catch (const std::exception& e) {
    traceCaught(e);
  }
}

bool PWAudioManager::IsSoundAvailable() {
  // An empty value means the switch has not been set yet: it is stored as "on" and saved, so this
  // query can write to the store. Values other than "on" count as off.
  if (store().getText(stored::Sound).empty()) {
    store().setText(stored::Sound, "on");
    store().save();
  }
  return store().getText(stored::Sound) == "on";
}

void PWAudioManager::playEffect(const std::shared_ptr<platform::AudioClip>& clip) {
  if (!clip) {
    logLine("null clip");  // written whatever the debug flag says
    return;
  }
  if (!IsSoundAvailable() || !audioSourceA) return;
  audioSourceA->setClip(clip);
  audioSourceA->play();
}

void PWAudioManager::PlayButtonClickForwardSound() { playEffect(PWForwardSound); }
void PWAudioManager::PlayGameSound() { playEffect(PWGameSound); }
void PWAudioManager::PlayFailSound() { playEffect(PWFailSound); }
void PWAudioManager::PlayPassSound() { playEffect(PWPassSound); }

void PWAudioManager::PlayBackgroundMusic() {
  if (!PWBackgroundMusic) {
    logLine("null clip");
    return;
  }
  if (!IsSoundAvailable() || !audioSourceB) return;
  // Music that is already running is stopped before the clip is set again, so a second call
  // restarts it.
  if (audioSourceB->isPlaying()) audioSourceB->stop();
  audioSourceB->setLoop(true);
  audioSourceB->setClip(PWBackgroundMusic);
  audioSourceB->play();
}

void PWAudioManager::StopBackgroundMusic() {
  if (!PWBackgroundMusic) logLine("null clip");
  if (IsSoundAvailable() && audioSourceB) audioSourceB->stop();
}

// Does not ask the switch, so it also silences sounds that were still playing when the switch was
// turned off.
void PWAudioManager::StopAllSound() {
  if (audioSourceA && audioSourceA->isPlaying()) audioSourceA->stop();
  if (audioSourceB && audioSourceB->isPlaying()) audioSourceB->stop();
}

// Stops the effect player and clears its loop flag but keeps the player, so later effects still
// work.
void PWAudioManager::DeleteSoundA() {
  if (!audioSourceA) return;
  audioSourceA->setLoop(false);
  audioSourceA->stop();
}

}  // namespace game
