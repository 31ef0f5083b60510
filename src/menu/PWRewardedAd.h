#pragma once

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The earn button and its reward card: an interstitial, when one is loaded, in place of a rewarded ad.
class PWRewardedAd : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWRewardedAd>& t);
  void start() override;

  void RewardedAdPressed();
  void PlayAdPressed();
  void CloseRewardCard();

  static constexpr const char* kRewardCard = "PW/PWPrefabs/PWRewardViewCanvas";
};

}  // namespace game
