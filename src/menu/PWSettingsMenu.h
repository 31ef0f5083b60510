#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"
#include "state/TracedComponent.h"

namespace engine {
class ScrollArea;
}

namespace game {

// The settings view's heart: finds each slide toggle's objects by tag whenever the view is
// shown, puts the knobs where the stored switches say (without animation), and carries the
// toggles' press operations. A toggle is a label, an icon, a knob and two backgrounds (on
// and off) under one parent; the knob slides between the backgrounds' ends.
class PWSettingsMenu : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWSettingsMenu>& t);
  void onEnable() override;
  void start() override;

  void soundTogglePressed(bool directMove, bool turnOff, bool skipAnimate);
  void vibrationTogglePressed(bool directMove, bool turnOff, bool skipAnimate);
  void pushTogglePressed(bool directMove, bool turnOff, bool skipAnimate);
  void emailTogglePressed(bool directMove, bool turnOff, bool skipAnimate);
  // The newsletter subscription succeeded: the knob goes to the on end, nothing is stored.
  void TurnEmailOn();
  void languageTogglePressed(bool directToLang, const std::string& directLang);
  void tokensPressed();
  static void scrollViewToTop(engine::ScrollArea& scrollRect);
  engine::Routine MoveLocationPosOverSeconds(engine::Ref<engine::SceneObject> objectToMove, glm::vec3 end,
                                             float seconds, bool skipAnimate);

  // The language after `stored` in the button's cycle; a value outside the cycle stays.
  static std::string nextLanguage(const std::string& stored);

  float animateToggleTime = 0.15f;
  engine::Ref<engine::SceneObject> containerObj;
  engine::Ref<engine::SceneObject> soundLabel, soundSlider, soundSliderIcon, soundToggleOn, soundToggleOff;
  engine::Ref<engine::SceneObject> vibrationLabel, vibrationSlider, vibrationSliderIcon, vibrationToggleOn,
      vibrationToggleOff;
  engine::Ref<engine::SceneObject> pushLabel, pushSlider, pushSliderIcon, pushToggleOn, pushToggleOff;
  engine::Ref<engine::SceneObject> emailsLabel, emailsSlider, emailsSliderIcon, emailsToggleOn, emailsToggleOff;
  engine::Ref<engine::SceneObject> languageLabel, languageToggle, languageIcon;

  static constexpr const char* kSignUpTemplate = "PW/PWPrefabs/MailSignUpCanvas";

 private:
  enum class Toggle { Sound, Vibration, Push, Email };
  struct Parts {
    engine::Ref<engine::SceneObject>&label, &slider, &icon, &on, &off;
  };
  Parts parts(Toggle which);
  void lookUp(Toggle which, const char* prefix);
  void syncWithStore(Toggle which, const char* key);
  void toggle(Toggle which, bool directMove, bool turnOff, bool skipAnimate);
  void offActions(Toggle which, bool directMove);
  void onActions(Toggle which, bool directMove);
  bool reportMissing(Toggle which, const Parts& p) const;
  void slideKnob(const Parts& p, float targetX, bool skipAnimate);
  void openSignUp();
  void placeContainer();
};

}  // namespace game
