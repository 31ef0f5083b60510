#pragma once
#include "engine/data/Describable.h"
#include "engine/ui/BackdropBlur.h"

namespace game {

// Fades the backdrop blur of the screen's translucent panel up to full strength or down to
// none, a fixed step every frame (not every second): 0 to 40 takes 8 frames at the default.
class TranslucentSourceScript : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<TranslucentSourceScript>& t);
  void update() override;
  void onAppQuit() override;

  void BlurIn();
  void BlurOut();

  bool blurIn = false;
  bool blurOut = false;
  float blurTime = 5.f;

  float strength() const;

 private:
  void takeBlurSource();

  float maxBlur = engine::BackdropBlur::kMaxStrength;
  float minBlur = 0.f;
  engine::Ref<engine::BackdropBlur> blurSettings;
};

}  // namespace game
