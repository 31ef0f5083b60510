/*
 * Brings the stored values into a usable state at launch from two tables, one of allowed ranges
 * for numbers and one of starting values. start notes the scene number and the camera's pixel
 * size, then runs the ranges before the starting values, and saves at the end. applyLaunchRules
 * needs only a store, so it can run without the component.
 */
#include "state/PWPreferences.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/store/Store.h"
#include "state/StoredKeys.h"

namespace game {

namespace {

constexpr int32_t kFinalLevel = 50;

// The IfEmpty and IfZero kinds keep what an earlier run stored, while the Always kinds overwrite
// it at each launch.
enum class Rule { TextIfEmpty, IntIfZero, TextAlways, IntAlways };
struct LaunchRule {
  const char* key;
  Rule rule;
  // Text rules use text, which must not be null, and int rules use value; the other member is a
  // filler.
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
    {stored::FinalLevel, Rule::IntAlways, nullptr, kFinalLevel},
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
      // An empty text counts as unset, so Sound stored as "off" stays off and an empty one becomes
      // "on".
      if (store.getText(r.key).empty()) store.setText(r.key, r.text);
      break;
    // Zero counts as unset: PassVidCounter goes from 0 to 1, but a stored 2 stays 2.
    case Rule::IntIfZero:
      // A value of 0 still creates the key.
      if (store.getInt(r.key) == 0) store.setInt(r.key, r.value);
      break;
    case Rule::TextAlways: store.setText(r.key, r.text); break;
    case Rule::IntAlways: store.setInt(r.key, r.value); break;
  }
}

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// The values a stored number may hold for the game to make sense of it. Anything else was
// written by something else, or by an older fault, and is brought back before the rules run.
struct StoredRange {
  const char* key;
  int32_t low;
  int32_t high;
};
// With kFinalLevel at 50, Score may run from 1 to 51, so a stored 60 becomes 51 and a stored 0
// becomes 1. A range of 0 to kMaxInt only mends negative numbers.
constexpr StoredRange kStoredRanges[] = {
    {stored::Score, 1, kFinalLevel + 1},  // the current level, or one past the last when all are passed
    {stored::EggCounter, 0, kMaxInt},
    {stored::FailCounter, 0, kMaxInt},
    {stored::PassVidCounter, 0, 3},  // the number of the next clip; 0 becomes 1 by its rule
    {stored::FailVidCounter, 0, 3},
    {stored::CurrentAdCounter, 0, kMaxInt},
    {stored::NewsletterPromoCounter, 0, kMaxInt},
    {stored::SharePromoCounter, 0, kMaxInt},
    {stored::RatePromoCounter, 0, kMaxInt},
    {stored::PromoGame, 0, kMaxInt},
};

void clampStored(engine::Store& store, const std::string& key, int32_t low, int32_t high, const LaunchNote& note) {
  // Only a value held as an int is checked; other keys go on to the launch rules untouched.
  if (store.typeOf(key) != engine::Store::Type::Int) return;
  const int32_t value = store.getInt(key);
  // std::clamp needs low to be no greater than high, so each table row has to keep that order.
  const int32_t clamped = std::clamp(value, low, high);
  if (clamped == value) return;
  store.setInt(key, clamped);
  // The default LaunchNote is empty, and calling an empty std::function throws.
  if (note)
    note("stored \"" + key + "\" was " + std::to_string(value) + ", outside " + std::to_string(low) + " to " +
         std::to_string(high) + "; now " + std::to_string(clamped));
}

// "replayScore" has no range here: a negative one is the game's own way to ask for no level.
void clampStoredValues(engine::Store& store, const LaunchNote& note) {
  for (const StoredRange& r : kStoredRanges) clampStored(store, r.key, r.low, r.high, note);
}

}  // namespace

void applyLaunchRules(engine::Store& store, const LaunchNote& note) {
  // The ranges come first because they can produce a zero for the rules to fill: PassVidCounter at
  // -2 becomes 0, then 1. The other way round it would end at 0.
  clampStoredValues(store, note);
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
  // With no camera to lock, both sizes keep the values they had.
  if (auto* camera = cam.lock()) {
    screenWidth = static_cast<float>(camera->pixelWidth());
    screenHeight = static_cast<float>(camera->pixelHeight());
  }
  applyLaunchRules(store(), [this](const std::string& line) { log().write("PWPreferences", line); });
  // One save after the last write covers the scene number, the mended numbers and the rules'
  // values.
  store().save();
}

}  // namespace game
