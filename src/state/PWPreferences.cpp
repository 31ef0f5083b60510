#include "state/PWPreferences.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/store/Store.h"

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
    {"AppFirstOpenLoad", Rule::TextIfEmpty, "off", 0},
    {"tutorialVideo", Rule::TextIfEmpty, "toplay", 0},
    {"score", Rule::IntIfZero, nullptr, 1},
    {"egg_counter", Rule::IntIfZero, nullptr, 0},
    {"replayScore", Rule::IntIfZero, nullptr, 0},
    {"camPos", Rule::IntIfZero, nullptr, 1},
    {"passVidCounter", Rule::IntIfZero, nullptr, 1},
    {"failVidCounter", Rule::IntIfZero, nullptr, 1},
    {"failCounter", Rule::IntIfZero, nullptr, 0},
    {"lastscore", Rule::TextAlways, "", 0},
    {"lastlevelresult", Rule::TextAlways, "", 0},
    {"initialLoad", Rule::TextAlways, "ready", 0},
    {"finalLevel", Rule::IntAlways, nullptr, 50},
    {"ads", Rule::TextIfEmpty, "off", 0},
    {"current_ad_counter", Rule::IntIfZero, nullptr, 0},
    {"bannerAds", Rule::TextIfEmpty, "off", 0},
    {"interAds", Rule::TextIfEmpty, "off", 0},
    {"analytics", Rule::TextIfEmpty, "on", 0},
    {"sound", Rule::TextIfEmpty, "on", 0},
    {"email", Rule::TextIfEmpty, "off", 0},
    {"wobblet_promo_newsletter_action", Rule::TextIfEmpty, "off", 0},
    {"wobblet_promo_newsletter_action_marker", Rule::TextIfEmpty, "0", 0},
    {"wobblet_promo_newsletter_action_counter", Rule::IntIfZero, nullptr, 0},
    {"wobblet_promo_newsletter_text", Rule::TextIfEmpty, "Subscribe", 0},
    {"push", Rule::TextIfEmpty, "on", 0},
    {"push_setup", Rule::TextAlways, "off", 0},
    {"vibration", Rule::TextIfEmpty, "on", 0},
    {"language", Rule::TextIfEmpty, "english", 0},
    {"promoShare", Rule::TextIfEmpty, "off", 0},
    {"share_text", Rule::TextIfEmpty, "Share Wobblet with friends and family! :)", 0},
    {"wobblet_promo_share_action", Rule::TextIfEmpty, "0", 0},
    {"wobblet_promo_share_action_counter", Rule::IntIfZero, nullptr, 0},
    {"userRated", Rule::TextIfEmpty, "no", 0},
    {"rate_text", Rule::TextIfEmpty, "Enjoying Wobblet? Please rate 5 stars in the app store.", 0},
    {"promoRate", Rule::TextIfEmpty, "off", 0},
    {"wobblet_promo_rate_action", Rule::TextIfEmpty, "0", 0},
    {"wobblet_promo_rate_action_counter", Rule::IntIfZero, nullptr, 0},
    {"promoGame", Rule::IntIfZero, nullptr, 1},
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
  store().setInt("sceneNumber", 1);
  if (auto* camera = cam.lock()) {
    screenWidth = static_cast<float>(camera->pixelWidth());
    screenHeight = static_cast<float>(camera->pixelHeight());
  }
  applyLaunchRules(store());
  store().save();
}

void copyDebugFlag(const engine::Component& c, engine::Ref<PWPreferences>& pwP, bool& debugMode) {
  pwP = c.find<PWPreferences>();
  if (auto* prefs = pwP.lock()) debugMode = prefs->DEBUG_MODE;
}

bool appDebugMode(const engine::Component& c, bool fallback) {
  auto prefs = c.find<PWPreferences>();
  return prefs ? prefs->DEBUG_MODE : fallback;
}

}  // namespace game
