#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/MainThread.h"

namespace platform {

// One of the studio's other games, as its ad shows it. Colours are six hexadecimal digits;
// the artwork is drawn from `art` ("rings", "stack" or "ball").
struct HouseAd {
  std::string id;
  std::string title;
  std::string tagline;
  std::string colour = "2D3047";
  std::string accent = "FFC857";
  std::string art = "rings";
};

struct HouseAdSettings {
  double loadDelaySeconds = 1.0;
  double fillRate = 1.0;  // share of loads that get an ad, 0 to 1
  unsigned seed = 1;
  std::vector<HouseAd> catalogue;
};

// The build's settings of the house ads, as a JSON object: loadDelaySeconds, fillRate, seed
// and the catalogue under "ads". A value of the wrong kind keeps its default and adds a line
// to `problems`; the other values still count.
HouseAdSettings readHouseAdSettings(const nlohmann::json& section, std::vector<std::string>& problems);

// The desktop's ads service: house ads for the studio's games, loaded after a delay and filled
// at a rate, both settings of the build. The front end draws what it says is on screen and
// closes the interstitial when the player presses its close button.
class HouseAds : public AdsService {
 public:
  HouseAds(HouseAdSettings settings, MainThread mainThread);

  void initialise(std::function<void()> done) override;
  std::shared_ptr<BannerAd> createBanner(const std::string& unit, int screenWidth, AdEvents events) override;
  std::shared_ptr<Interstitial> createInterstitial(const std::string& unit, AdEvents events) override;

  // --- for the front end, on the main thread
  std::optional<HouseAd> visibleBanner() const;
  std::optional<HouseAd> shownInterstitial() const;
  void closeInterstitial();

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
