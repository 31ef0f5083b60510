#pragma once

// The names of every stored setting. The values are the keys in the player's settings file,
// so they never change once shipped; code names a setting only through this table.
namespace game::stored {

// Progress
inline constexpr const char* Score = "score";                    // the level the player is on
inline constexpr const char* ReplayScore = "replayScore";        // the level being replayed, 0 when none
inline constexpr const char* FinalLevel = "finalLevel";          // the last level there is
inline constexpr const char* Level = "level";
inline constexpr const char* EggCounter = "egg_counter";         // bits sent over all rounds
inline constexpr const char* FailCounter = "failCounter";        // fails in a row on this level
inline constexpr const char* LastScore = "lastscore";            // the level of the last round, as text
inline constexpr const char* LastLevelResult = "lastlevelresult";  // "pass", "fail" or ""
inline constexpr const char* PostingScoreState = "postingScoreState";  // "delayed" or "success"
inline constexpr const char* CamPos = "camPos";
inline constexpr const char* PassVidCounter = "passVidCounter";
inline constexpr const char* FailVidCounter = "failVidCounter";

// Launch and navigation
inline constexpr const char* SceneNumber = "sceneNumber";        // 1 launch, 2 menu, 3 game
inline constexpr const char* AppFirstOpenLoad = "AppFirstOpenLoad";
inline constexpr const char* InitialLoad = "initialLoad";
inline constexpr const char* TutorialVideo = "tutorialVideo";
inline constexpr const char* RuleHintsSeen = "ruleHintsSeen";  // one bit per chapter whose rule hint has shown

// Player switches, "on" or "off"
inline constexpr const char* Sound = "sound";
inline constexpr const char* Vibration = "vibration";
inline constexpr const char* Analytics = "analytics";
inline constexpr const char* Push = "push";
inline constexpr const char* PushSetup = "push_setup";
inline constexpr const char* Email = "email";
inline constexpr const char* Language = "language";

// Ads
inline constexpr const char* Ads = "ads";
inline constexpr const char* BannerAds = "bannerAds";
inline constexpr const char* InterAds = "interAds";
inline constexpr const char* CurrentAdCounter = "current_ad_counter";

// Promotions and their texts
inline constexpr const char* PromoGame = "promoGame";            // game starts, counted for the promotions
inline constexpr const char* PromoMessageA = "PromoMessageA";
inline constexpr const char* PromoShare = "promoShare";
inline constexpr const char* ShareText = "share_text";
inline constexpr const char* SharePromoThreshold = "wobblet_promo_share_action";
inline constexpr const char* SharePromoCounter = "wobblet_promo_share_action_counter";
inline constexpr const char* PromoRate = "promoRate";
inline constexpr const char* UserRated = "userRated";            // "yes" once the player went to rate
inline constexpr const char* RateText = "rate_text";
inline constexpr const char* RatePromoThreshold = "wobblet_promo_rate_action";
inline constexpr const char* RatePromoCounter = "wobblet_promo_rate_action_counter";
inline constexpr const char* NewsletterPromo = "wobblet_promo_newsletter_action";
inline constexpr const char* NewsletterPromoThreshold = "wobblet_promo_newsletter_action_marker";
inline constexpr const char* NewsletterPromoCounter = "wobblet_promo_newsletter_action_counter";
inline constexpr const char* NewsletterText = "wobblet_promo_newsletter_text";

}  // namespace game::stored
