#pragma once
#include <memory>

#include "engine/data/Describable.h"
#include "platform/Audio.h"
#include "state/TracedComponent.h"

namespace game {

// The one sound component: four effects on player A (one at a time), looping music on
// player B, each gated by the stored "sound" switch.
class PWAudioManager : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWAudioManager>& t);
  void start() override;

  void Setup();
  bool IsSoundAvailable();
  void PlayButtonClickForwardSound();
  void PlayGameSound();
  void PlayFailSound();
  void PlayPassSound();
  void PlayBackgroundMusic();
  void StopBackgroundMusic();
  void StopAllSound();
  void DeleteSoundA();

  std::shared_ptr<platform::AudioClip> PWForwardSound;
  std::shared_ptr<platform::AudioClip> PWGameSound;
  std::shared_ptr<platform::AudioClip> PWFailSound;
  std::shared_ptr<platform::AudioClip> PWPassSound;
  std::shared_ptr<platform::AudioClip> PWBackgroundMusic;
  std::unique_ptr<platform::AudioPlayer> audioSourceA;
  std::unique_ptr<platform::AudioPlayer> audioSourceB;

 private:
  void playEffect(const std::shared_ptr<platform::AudioClip>& clip);
};

}  // namespace game
