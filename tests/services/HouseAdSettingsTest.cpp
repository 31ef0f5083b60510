#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/HouseAds.h"
#include "services/OnlineFixture.h"

namespace {

using onlinetest::OnlineFixture;

// The launched app on the build's house ads, with the build settings' HouseAds section as
// the test writes it and the ads switched on by the configuration server.
class HouseAdSettings : public OnlineFixture {
 protected:
  HouseAdSettings() { houseAds = true; }

  // nullopt: no HouseAds section at all.
  void writeSection(const std::optional<nlohmann::json>& section) {
    const auto file = resources.root() / "Config/BuildSettings.json";
    nlohmann::json settings = nlohmann::json::parse(std::ifstream(file));
    if (section)
      settings["HouseAds"] = *section;
    else
      settings.erase("HouseAds");
    std::ofstream(file) << settings.dump(2);
  }
  void launchWithAdsOn() {
    serve({{"wobblet_ads_available_android", "on"},
           {"wobblet_ads_banners_android", "on"},
           {"wobblet_ads_inters_android", "on"}});
    launchOnline();
    ASSERT_TRUE(runUntil([&] { return config().adsSetForRelease; }, 1.f));
  }
  platform::HouseAds& service() {
    auto* house = dynamic_cast<platform::HouseAds*>(session->engine().services().get<platform::AdsService>());
    EXPECT_NE(house, nullptr) << "the session runs on the build's house ads";
    return *house;
  }
  void runFor(double seconds) {
    const double until = session->engine().time().unscaledTime + seconds;
    while (session->engine().time().unscaledTime < until) frame();
  }
};

nlohmann::json section(nlohmann::json delay, nlohmann::json fill) {
  return {{"loadDelaySeconds", delay},
          {"fillRate", fill},
          {"seed", 7},
          {"ads", {{{"id", "stackrush"}, {"title", "Stack Rush"}, {"tagline", "How high?"}, {"art", "stack"}}}}};
}

// The build settings' load delay and fill rate, as the game sees them: a banner and an
// interstitial asked for now are there only once the delay has passed in game time, or never
// when the rate fills nothing; a value of the wrong kind keeps its default (1 s, every load).
TEST_F(HouseAdSettings, TheLoadDelayAndFillRateOfTheBuildSettings) {
  struct Row {
    const char* name;
    std::optional<nlohmann::json> settings;
    double delay;  // seconds until the ads are there
    bool fills;
    const char* logFragment;  // a line that must be logged, or nullptr
  };
  const std::vector<Row> rows = {
      {"half a second, always filled", section(0.5, 1.0), 0.5, true, nullptr},
      {"two seconds, always filled", section(2.0, 1.0), 2.0, true, nullptr},
      {"never filled", section(0.5, 0.0), 0.5, false, "HandleFailedToReceiveAd event received with message: No fill"},
      {"no section: no games to show", std::nullopt, 1.0, false, nullptr},
      // A value of the wrong kind keeps its default; the rest of the section still counts.
      {"a delay that is not a number", section("soon", 0.0), 1.0, false, nullptr},
      {"a fill rate that is not a number", section(0.5, "most"), 0.5, true, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    writeSection(r.settings);
    launchWithAdsOn();
    runFor(3.0);  // what the boot asked for has come or failed
    auto* manager = component<game::PWGoogleAdManager>();
    ASSERT_NE(manager, nullptr);
    logLines.clear();

    manager->RequestAdaptiveBanner();
    manager->RequestAndLoadInterstitialAd();
    runFor(r.delay - 0.1);
    EXPECT_FALSE(service().visibleBanner()) << "the banner came before its delay";
    EXPECT_FALSE(manager->InterCheck()) << "the interstitial came before its delay";
    runFor(0.2);
    EXPECT_EQ(service().visibleBanner().has_value(), r.fills);
    EXPECT_EQ(manager->InterCheck(), r.fills);
    if (r.logFragment) {
      EXPECT_TRUE(loggedContaining(r.logFragment)) << r.logFragment;
    }
    session.reset();
    logLines.clear();
  }
}

}  // namespace
