/*
 * Reads the settings of one platform from the remote configuration into an array indexed by the
 * enum.
 */
#include "services/RemoteSettings.h"

#include "platform/RemoteConfig.h"

namespace game {

namespace {

// Indexed by RemoteSetting, so the order must follow the enum: a swapped pair would still compile
// and read the wrong key. An entry too few would leave a null pointer at the end.
constexpr std::array<const char*, kRemoteSettingCount> kRemoteStems = {
    "wobblet_ads_available",       "wobblet_ads_banners",
    "wobblet_ads_inters",          "wobblet_ads_inter_freq",
    "wobblet_sharing_text",        "wobblet_sharing_subject",
    "wobblet_sharing_url",         "wobblet_promote_game",
    "wobblet_promo_message_a",     "wobblet_promo_share",
    "wobblet_promo_share_action",  "wobblet_promo_share_text",
    "wobblet_promo_rate",          "wobblet_promo_rate_action",
    "wobblet_promo_rate_text",     "wobblet_push_enabled",
    "wobblet_promo_newsletter",    "wobblet_promo_newsletter_action",
    "wobblet_promo_newsletter_text",
};

}  // namespace

const char* remoteSettingStem(RemoteSetting setting) { return kRemoteStems[static_cast<size_t>(setting)]; }

RemoteSettings RemoteSettings::read(const platform::RemoteConfig& config, bool apple) {
  RemoteSettings settings;
  const std::string suffix = apple ? "_apple" : "_android";
  // With apple set, AdsBanners reads the key "wobblet_ads_banners_apple".
  for (size_t i = 0; i < kRemoteSettingCount; ++i) settings.values_[i] = config.getString(kRemoteStems[i] + suffix);
  return settings;
}

}  // namespace game
