#pragma once

#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The earn button and its reward card: an interstitial, when one is loaded, in place of a rewarded ad.
class PWRewardedAd : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWRewardedAd>& t);
  void start() override;

  void RewardedAdPressed();
  void PlayAdPressed();
  void CloseRewardCard();

  static constexpr const char* kRewardCard = "PW/PWPrefabs/PWRewardViewCanvas";

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
};

}  // namespace game
