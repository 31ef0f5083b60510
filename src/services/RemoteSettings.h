#pragma once
#include <array>
#include <string>

namespace platform {
class RemoteConfig;
}

namespace game {

// The remote configuration's settings, in the order they are read. Each is two keys on the
// server: the stem followed by "_apple" or "_android".
enum class RemoteSetting {
  AdsAvailable,
  AdsBanners,
  AdsInters,
  AdsInterFreq,
  SharingText,
  SharingSubject,
  SharingUrl,
  PromoteGame,
  PromoMessageA,
  PromoShare,
  PromoShareAction,
  PromoShareText,
  PromoRate,
  PromoRateAction,
  PromoRateText,
  PushEnabled,
  PromoNewsletter,
  PromoNewsletterAction,
  PromoNewsletterText,
  Count
};

constexpr size_t kRemoteSettingCount = static_cast<size_t>(RemoteSetting::Count);
const char* remoteSettingStem(RemoteSetting setting);

// One fetch's values for one platform, read all at once; a missing key reads empty.
class RemoteSettings {
 public:
  static RemoteSettings read(const platform::RemoteConfig& config, bool apple);
  const std::string& operator[](RemoteSetting s) const { return values_[static_cast<size_t>(s)]; }

 private:
  std::array<std::string, kRemoteSettingCount> values_;
};

}  // namespace game
