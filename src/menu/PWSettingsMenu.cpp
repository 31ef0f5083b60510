/*
 * Keeps four on/off rows and the language in step with the store. On each enabling a row's parts
 * are looked up by tag and then moved to match the stored value, through the same toggle method
 * that handles presses. toggle decides the new side, lets offActions or onActions store it and
 * give feedback, and then slides the knob in a routine. E-mail differs: switching it on opens the
 * sign-up view and stores nothing.
 */
#include "menu/PWSettingsMenu.h"

#include "engine/data/Registry.h"

#include <algorithm>
#include <array>

#include "engine/Engine.h"
#include "engine/ui/TextField.h"
#include "engine/store/Store.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "feedback/PWAudioManager.h"
#include "feedback/PWVibrationManager.h"
#include "menu/PWUIManager.h"
#include "services/PWFirebaseManager.h"
#include "state/PWPreferences.h"
#include "views/PressFeedback.h"
#include "state/StoredKeys.h"

namespace game {

namespace {

struct ToggleRule {
  const char* key;
  const char* pressLog;        // "<op> pressed", logged in debug mode
  const char* missingOnLine;   // logged whatever the debug flag says
  const char* missingOffLine;
};

// Indexed by the numeric value of Toggle, so the rows must stay in the order of that enum.
constexpr std::array<ToggleRule, 4> kToggleRules = {{
    {stored::Sound, "soundTogglePressed", "soundToggleOn null", "soundToggleOff null"},
    {stored::Vibration, "vibrationTogglePressed", "vibrationTogglePressed null", "vibrationTogglePressed null"},
    {stored::Push, "pushTogglePressed", "pushTogglePressed null", "pushTogglePressed null"},
    {stored::Email, "emailTogglePressed", "emailTogglePressed null", "emailTogglePressed null"},
}};

// This is the order in which presses step through the languages. The strings are also the stored
// values, so a changed spelling would no longer match what is already saved.
constexpr std::array<const char*, 11> kLanguages = {"english", "japanese", "russian", "german",  "chinese",  "spanish",
                                                    "italian", "greek",    "hindi",   "french",  "portugese"};

// Null when the object is gone or has no layout rectangle, so callers test one result for both.
engine::LayoutRect* settingsRectOf(const engine::Ref<engine::SceneObject>& o) {
  auto* object = o.lock();
  return object ? object->getComponent<engine::LayoutRect>() : nullptr;
}

// Calls made in a row set the stacking: the object raised last ends up as the last sibling.
void settingsBringToFront(const engine::Ref<engine::SceneObject>& o) {
  if (auto* object = o.lock()) object->setAsLastSibling();
}

}  // namespace

void PWSettingsMenu::describe(engine::TypeBuilder<PWSettingsMenu>& t) {
  t.field("DEBUG_MODE", &PWSettingsMenu::DEBUG_MODE)
      .field("animateToggleTime", &PWSettingsMenu::animateToggleTime)
      .method("TurnEmailOn", &PWSettingsMenu::TurnEmailOn)
      .method("tokensPressed", &PWSettingsMenu::tokensPressed);
}

void PWSettingsMenu::start() {
  // An exception from the lookup or the read is logged and leaves DEBUG_MODE at its earlier value.
  try {
    pwP = find<PWPreferences>();
    DEBUG_MODE = pwP->DEBUG_MODE;
    trace("Start");
  } catch (const std::exception& e) {
    logLine(std::string("Exception e: ") + e.what());
  }
}

PWSettingsMenu::Parts PWSettingsMenu::parts(Toggle which) {
  switch (which) {
    case Toggle::Sound: return {soundLabel, soundSlider, soundSliderIcon, soundToggleOn, soundToggleOff};
    case Toggle::Vibration:
      return {vibrationLabel, vibrationSlider, vibrationSliderIcon, vibrationToggleOn, vibrationToggleOff};
    case Toggle::Push: return {pushLabel, pushSlider, pushSliderIcon, pushToggleOn, pushToggleOff};
    // E-mail leaves the switch and is served by the last return, so the function has a result on
    // every path.
    case Toggle::Email: break;
  }
  return {emailsLabel, emailsSlider, emailsSliderIcon, emailsToggleOn, emailsToggleOff};
}

// Tags are the prefix plus the part's name: "Sound" gives SoundLabel, SoundIcon, SoundSlider,
// SoundToggleOn and SoundToggleOff.
void PWSettingsMenu::lookUp(Toggle which, const char* prefix) {
  const std::string p = prefix;
  Parts parts = this->parts(which);
  parts.label = findWithTag(p + "Label");
  parts.icon = findWithTag(p + "Icon");
  parts.slider = findWithTag(p + "Slider");
  parts.on = findWithTag(p + "ToggleOn");
  parts.off = findWithTag(p + "ToggleOff");
}

void PWSettingsMenu::syncWithStore(Toggle which, const char* key) {
  Parts p = parts(which);
  for (auto* part : {&p.off, &p.on, &p.icon, &p.slider}) settingsBringToFront(*part);
  // Anything but "on" counts as off, and the off branch writes "off" back. A key never set thus
  // becomes "off" here, which lets a later press flip it.
  toggle(which, true, store().getText(key) != "on", true);
}

void PWSettingsMenu::onEnable() {
  trace("Enable");
  if (auto* parent = object().parent())
    if (auto* scroll = parent->getComponent<engine::ScrollArea>()) scrollViewToTop(*scroll);
  if (auto ui = find<PWUIManager>()) ui->currentState = "SettingsMenu";
  placeContainer();
  // For each row the lookup must come first, because the sync moves the parts it finds.
  lookUp(Toggle::Sound, "Sound");
  syncWithStore(Toggle::Sound, stored::Sound);
  lookUp(Toggle::Vibration, "Vibration");
  syncWithStore(Toggle::Vibration, stored::Vibration);
  // The notifications row is this game's own: it keeps step with its switch like the rest.
  lookUp(Toggle::Push, "Push");
  syncWithStore(Toggle::Push, stored::Push);
  lookUp(Toggle::Email, "Email");
  syncWithStore(Toggle::Email, stored::Email);
  languageLabel = findWithTag("LanguageLabel");
  languageToggle = findWithTag("LanguageButton");
  languageIcon = findWithTag("LanguageIcon");
  if (store().getText(stored::Language) == "english") languageTogglePressed(true, "english");
}

// Against the top edge of its parent, 8 % of the screen's pixel height down.
void PWSettingsMenu::placeContainer() {
  containerObj = findWithTag("SettingsContainer");
  auto* rect = settingsRectOf(containerObj);
  if (!rect) return;
  // The height is kept aside while the anchors and pivot change, and written back at the end.
  const float height = rect->size.y;
  rect->anchorMin.y = rect->anchorMax.y = 1.f;
  rect->pivot.y = 1.f;
  // Negative is downwards from the top anchor: a screen 2000 pixels high gives -160.
  rect->anchoredPosition.y = -static_cast<float>(engine().screenHeight) * 0.08f;
  rect->size.y = height;
}

void PWSettingsMenu::scrollViewToTop(engine::ScrollArea& scrollRect) { scrollRect.normalizedPosition = {0.f, 1.f}; }

void PWSettingsMenu::soundTogglePressed(bool d, bool off, bool skip) { toggle(Toggle::Sound, d, off, skip); }
void PWSettingsMenu::vibrationTogglePressed(bool d, bool off, bool skip) { toggle(Toggle::Vibration, d, off, skip); }
void PWSettingsMenu::pushTogglePressed(bool d, bool off, bool skip) { toggle(Toggle::Push, d, off, skip); }
void PWSettingsMenu::emailTogglePressed(bool d, bool off, bool skip) { toggle(Toggle::Email, d, off, skip); }

// Logs the missing backgrounds and tells toggle whether the knob can be placed. When both are
// missing and their messages are equal, as for vibration, the line is logged once; sound has two
// different messages and logs both. A missing slider rectangle also gives true, but without a log
// line.
bool PWSettingsMenu::reportMissing(Toggle which, const Parts& p) const {
  const ToggleRule& rule = kToggleRules[static_cast<size_t>(which)];
  const bool noOn = !p.on.lock(), noOff = !p.off.lock();
  if (noOn) logLine(rule.missingOnLine);
  if (noOff && !(noOn && std::string(rule.missingOnLine) == rule.missingOffLine)) logLine(rule.missingOffLine);
  return noOn || noOff || !settingsRectOf(p.slider);
}

// With directMove the caller's turnOff decides the side; without it turnOff is ignored and the
// stored value is flipped. skipAnimate affects just the knob's movement.
void PWSettingsMenu::toggle(Toggle which, bool directMove, bool turnOff, bool skipAnimate) {
  const ToggleRule& rule = kToggleRules[static_cast<size_t>(which)];
  trace(rule.pressLog);
  const std::string current = store().getText(rule.key);
  Parts p = parts(which);
  bool goOff = turnOff;
  if (!directMove) {
    // A press can flip only "on" or "off". With any other value the row is restacked and nothing
    // is stored.
    if (current != "on" && current != "off") {
      settingsBringToFront(p.icon);
      settingsBringToFront(p.slider);
      return;
    }
    goOff = current == "on";
  }
  if (goOff) {
    store().setText(rule.key, "off");
    store().save();
    offActions(which, directMove);
  } else {
    onActions(which, directMove);
  }
  if (!reportMissing(which, p)) {
    const engine::Ref<engine::SceneObject>& background = goOff ? p.off : p.on;
    // The chosen background goes to the front first and the icon and knob follow below, so they
    // stay above it.
    settingsBringToFront(background);
    const engine::LayoutRect* bg = settingsRectOf(background);
    const float knobHalf = settingsRectOf(p.slider)->size.x * 0.5f;
    const float bgHalf = bg->size.x * 0.5f;
    // The knob goes 2 units past the background's edge, right for off and left for on. With the
    // background at 100, 80 wide, and a knob 30 wide, off is 100 + 40 + 2 - 15 = 127 and on is 100
    // - 40 - 2 + 15 = 73.
    const float x = goOff ? bg->anchoredPosition.x + bgHalf + 2.f - knobHalf : bg->anchoredPosition.x - bgHalf - 2.f + knobHalf;
    slideKnob(p, x, skipAnimate);
  }
  settingsBringToFront(p.icon);
  settingsBringToFront(p.slider);
}

// Needs a live slider with a layout rectangle; both callers check that first. Only x changes, as y
// and z are taken from the knob's present place.
void PWSettingsMenu::slideKnob(const Parts& p, float targetX, bool skipAnimate) {
  const engine::LayoutRect* knob = settingsRectOf(p.slider);
  const glm::vec3 end{targetX, knob->anchoredPosition.y, p.slider.lock()->local.position.z};
  startRoutine(MoveLocationPosOverSeconds(p.slider, end, animateToggleTime, skipAnimate));
}

void PWSettingsMenu::offActions(Toggle which, bool directMove) {
  // Sound is handled before the directMove test, so a sync that finds sound off also stops the
  // audio, vibrates and reports. It vibrates without a click.
  if (which == Toggle::Sound) {
    if (auto audio = find<PWAudioManager>()) audio->StopAllSound();
    PressFeedback::Vibrate(*this);
    reportEvent(*this, "app_sound_off");
    return;
  }
  // A sync or a call from other code moves the row silently; the feedback below belongs to a
  // press.
  if (directMove) return;
  PressFeedback::ClickAndVibrate(*this);
  if (which == Toggle::Vibration) reportEvent(*this, "app_vibrate_off");
}

void PWSettingsMenu::onActions(Toggle which, bool directMove) {
  const ToggleRule& rule = kToggleRules[static_cast<size_t>(which)];
  // E-mail is left out because its press merely opens the sign-up. The stored value stays "off",
  // and closing that view with its button slides the knob back.
  if (which != Toggle::Email) {
    store().setText(rule.key, "on");
    store().save();
  }
  if (directMove) return;
  if (which == Toggle::Vibration)
    if (auto v = find<PWVibrationManager>()) v->Vibrate();
  PressFeedback::ClickAndVibrate(*this);
  if (which == Toggle::Sound) reportEvent(*this, "app_sound_on");
  if (which == Toggle::Vibration) reportEvent(*this, "app_vibrate_on");
  if (which == Toggle::Email) openSignUp();
}

void PWSettingsMenu::openSignUp() {
  // If the template gives no object, there is no new field to focus.
  if (!engine().instantiate(kSignUpTemplate, {1.f, 1.f, 1.f})) return;
  if (auto* o = findWithTag("MailTextField").lock())
    if (auto* field = o->getComponent<engine::TextField>()) {
      field->select();
      field->activate();
    }
}

// Shows the e-mail row as on without writing the store, so the next sync goes by the stored value
// again.
void PWSettingsMenu::TurnEmailOn() {
  Parts p = parts(Toggle::Email);
  if (!p.on.lock() || !p.off.lock()) logLine("emailTogglePressed null");
  if (const engine::LayoutRect* bg = settingsRectOf(p.on); bg && settingsRectOf(p.slider)) {
    settingsBringToFront(p.on);
    // The same left-hand position as in toggle, reached at once since skipAnimate is true.
    slideKnob(p, bg->anchoredPosition.x - bg->size.x * 0.5f - 2.f + settingsRectOf(p.slider)->size.x * 0.5f, true);
  }
  settingsBringToFront(p.icon);
  settingsBringToFront(p.slider);
}

// Steps to the next entry and wraps round: "english" gives "japanese", and the last entry gives
// "english". A value not in the list comes back unchanged, so a press cannot move it.
std::string PWSettingsMenu::nextLanguage(const std::string& stored) {
  auto it = std::find(kLanguages.begin(), kLanguages.end(), stored);
  if (it == kLanguages.end()) return stored;
  return *(++it == kLanguages.end() ? kLanguages.begin() : it);
}

void PWSettingsMenu::languageTogglePressed(bool directToLang, const std::string& directLang) {
  trace("languageTogglePressed");
  const std::string current = store().getText(stored::Language);
  // The language press gives feedback only while sound is "on"; a direct choice gives none.
  if (store().getText(stored::Sound) == "on" && !directToLang) PressFeedback::ClickAndVibrate(*this);
  store().setText(stored::Language, directToLang ? directLang : nextLanguage(current));
  store().save();
}

void PWSettingsMenu::tokensPressed() { PressFeedback::ClickAndVibrate(*this); }

// The reference and the target are taken by value because the routine goes on over later frames,
// after the caller has returned.
engine::Routine PWSettingsMenu::MoveLocationPosOverSeconds(engine::Ref<engine::SceneObject> objectToMove, glm::vec3 end,
                                                           float seconds, bool skipAnimate) {
  // Locks the object anew on each call, since it may be destroyed between frames; false tells the
  // loop to stop.
  auto place = [&](glm::vec3 at) {
    auto* o = objectToMove.lock();
    if (!o) return false;
    if (auto* rect = o->getComponent<engine::LayoutRect>()) rect->anchoredPosition = {at.x, at.y};
    o->local.position.z = at.z;
    return true;
  };
  const engine::LayoutRect* rect = settingsRectOf(objectToMove);
  if (!rect) co_return;
  const glm::vec3 from{rect->anchoredPosition, objectToMove.lock()->local.position.z};
  float elapsed = 0.f;
  if (skipAnimate) {
    place(end);
    co_return;
  }
  // Moves in a straight line by elapsed time. With 0.5 seconds and frames of 0.125 the knob is
  // placed at 0, 0.25, 0.5 and 0.75 of the way. A duration of zero skips the loop, and with it the
  // division.
  while (elapsed < seconds) {
    if (!place(from + (end - from) * std::clamp(elapsed / seconds, 0.f, 1.f))) co_return;
    elapsed += time().deltaTime;
    co_await engine::endOfFrame();
    if (!isActiveAndEnabled()) co_return;  // a hidden view leaves the knob where it is
  }
  // The loop ends before it places the full distance, so this sets the exact end.
  place(end);
}

}  // namespace game
