#include "state/PWPreferences.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "state/StoredKeys.h"

namespace game {

namespace {

enum class Rule { TextIfEmpty, IntIfZero, TextAlways, IntAlways };
struct LaunchRule {
  const char* key;
  Rule rule;
  const char* text;
  int32_t value;
};

// Every key's value at launch; keys with no rule ("PromoMessageA", "postingScoreState",
// "level") are not touched.
constexpr LaunchRule kLaunchRules[] = {
    {stored::AppFirstOpenLoad, Rule::TextIfEmpty, "off", 0},
    {stored::TutorialVideo, Rule::TextIfEmpty, "toplay", 0},
    {stored::Score, Rule::IntIfZero, nullptr, 1},
    {stored::EggCounter, Rule::IntIfZero, nullptr, 0},
    {stored::ReplayScore, Rule::IntIfZero, nullptr, 0},
    {stored::CamPos, Rule::IntIfZero, nullptr, 1},
    {stored::PassVidCounter, Rule::IntIfZero, nullptr, 1},
    {stored::FailVidCounter, Rule::IntIfZero, nullptr, 1},
    {stored::FailCounter, Rule::IntIfZero, nullptr, 0},
    {stored::LastScore, Rule::TextAlways, "", 0},
    {stored::LastLevelResult, Rule::TextAlways, "", 0},
    {stored::InitialLoad, Rule::TextAlways, "ready", 0},
    {stored::FinalLevel, Rule::IntAlways, nullptr, 50},
    {stored::Ads, Rule::TextIfEmpty, "off", 0},
    {stored::CurrentAdCounter, Rule::IntIfZero, nullptr, 0},
    {stored::BannerAds, Rule::TextIfEmpty, "off", 0},
    {stored::InterAds, Rule::TextIfEmpty, "off", 0},
    {stored::Analytics, Rule::TextIfEmpty, "on", 0},
    {stored::Sound, Rule::TextIfEmpty, "on", 0},
    {stored::Email, Rule::TextIfEmpty, "off", 0},
    {stored::NewsletterPromo, Rule::TextIfEmpty, "off", 0},
    {stored::NewsletterPromoThreshold, Rule::TextIfEmpty, "0", 0},
    {stored::NewsletterPromoCounter, Rule::IntIfZero, nullptr, 0},
    {stored::NewsletterText, Rule::TextIfEmpty, "Subscribe", 0},
    {stored::Push, Rule::TextIfEmpty, "on", 0},
    {stored::PushSetup, Rule::TextAlways, "off", 0},
    {stored::Vibration, Rule::TextIfEmpty, "on", 0},
    {stored::Language, Rule::TextIfEmpty, "english", 0},
    {stored::PromoShare, Rule::TextIfEmpty, "off", 0},
    {stored::ShareText, Rule::TextIfEmpty, "Share Wobblet with friends and family! :)", 0},
    {stored::SharePromoThreshold, Rule::TextIfEmpty, "0", 0},
    {stored::SharePromoCounter, Rule::IntIfZero, nullptr, 0},
    {stored::UserRated, Rule::TextIfEmpty, "no", 0},
    {stored::RateText, Rule::TextIfEmpty, "Enjoying Wobblet? Please rate 5 stars in the app store.", 0},
    {stored::PromoRate, Rule::TextIfEmpty, "off", 0},
    {stored::RatePromoThreshold, Rule::TextIfEmpty, "0", 0},
    {stored::RatePromoCounter, Rule::IntIfZero, nullptr, 0},
    {stored::PromoGame, Rule::IntIfZero, nullptr, 1},
};

void apply(engine::Store& store, const LaunchRule& r) {
  switch (r.rule) {
    case Rule::TextIfEmpty:
      if (store.getText(r.key).empty()) store.setText(r.key, r.text);
      break;
    case Rule::IntIfZero:
      // A value of 0 still creates the key.
      if (store.getInt(r.key) == 0) store.setInt(r.key, r.value);
      break;
    case Rule::TextAlways: store.setText(r.key, r.text); break;
    case Rule::IntAlways: store.setInt(r.key, r.value); break;
  }
}

}  // namespace

void applyLaunchRules(engine::Store& store) {
  for (const LaunchRule& r : kLaunchRules) apply(store, r);
}

void PWPreferences::describe(engine::TypeBuilder<PWPreferences>& t) {
  t.field("RELEASE_BUILD", &PWPreferences::RELEASE_BUILD)
      .field("DEBUG_MODE", &PWPreferences::DEBUG_MODE)
      .field("screenWidth", &PWPreferences::screenWidth)
      .field("screenHeight", &PWPreferences::screenHeight)
      .field("cam", &PWPreferences::cam);
}

void PWPreferences::start() {
  store().setInt(stored::SceneNumber, 1);
  if (auto* camera = cam.lock()) {
    screenWidth = static_cast<float>(camera->pixelWidth());
    screenHeight = static_cast<float>(camera->pixelHeight());
  }
  applyLaunchRules(store());
  store().save();
}

}  // namespace game
