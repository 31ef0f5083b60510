// The game binary against a configuration server on 127.0.0.1 serving the sample document:
// the settings it applies, the house banner under the round and the interstitial of every
// third game start, as a player sees them in the drawn frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/FfmpegClip.h"
#include "support/GameBinary.h"
#include "support/LocalHttpServer.h"
#include "support/TempResources.h"

namespace {

std::string onlineSampleDocument() {
  std::ifstream in(std::string(WOBBLET_SOURCE_DIR) + "/tools/config/sample.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Where `then` first shows at or after `from`; npos when it never does or `from` is npos.
size_t onlineLineAfter(const std::string& log, size_t from, const std::string& then) {
  return from == std::string::npos ? from : log.find(then, from);
}

int onlineCountOf(const std::string& log, const std::string& line) {
  int n = 0;
  for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
  return n;
}

// A written frame, read back through FFmpeg (a PNG is a clip of one picture).
struct OnlinePicture {
  std::shared_ptr<platform::VideoFrame> frame;
  uint32_t rgb(int x, int y) const { return frame->pixels[static_cast<size_t>(y) * frame->width + x] & 0xFFFFFF; }
};

// The build's house ads paint their banner in one of these.
bool onlineIsHouseAdColour(uint32_t rgb) { return rgb == 0xE76F51 || rgb == 0x2A9D8F || rgb == 0x264653; }

// The share of the picture's bottom strip, where the banner goes, in a house ad's colour.
double onlineBannerShare(const OnlinePicture& p) {
  const int w = p.frame->width, h = p.frame->height, strip = w / 6;
  int hits = 0;
  for (int y = h - strip; y < h; ++y)
    for (int x = 0; x < w; ++x) hits += onlineIsHouseAdColour(p.rgb(x, y));
  return static_cast<double>(hits) / (strip * w);
}

// The interstitial's close button: a white cross near the top-right corner.
bool onlineShowsInterstitial(const OnlinePicture& p) { return p.rgb(501, 39) == 0xFFFFFF; }

constexpr int kOnlineFps = 60, kOnlineFrames = 1260, kOnlineEvery = 30;
constexpr double kOnlineCloseAt = 16.5;  // the close button is touched

class OnlineRun : public ::testing::Test {
 protected:
  // 21 s: the tutorial closed at 5 s, two rounds failed by two taps 50 ms apart (the second
  // and third game starts follow them), the interstitial's close button touched at 16.5 s.
  std::string play(const std::string& extra) {
    const auto run = testsupport::runGame(
        "--headless --log --debug --data-dir " + data.path().string() + " --frames " + std::to_string(kOnlineFrames) +
        " --screenshot-every " + std::to_string(kOnlineEvery) + " --out " + out.path().string() + " " + extra +
        " --touch 5:270:835 --touch 6:270:450 --touch 6.05:270:450 --touch 12:270:450 --touch 12.05:270:450"
        " --touch 16.5:501:39");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    return run.out;
  }
  OnlinePicture frame(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", n);
    OnlinePicture p;
    try {
      p.frame = platform::FfmpegClip((out.path() / name).string()).next();
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ": " << e.what();
    }
    const bool fits = p.frame && p.frame->width == 540 && p.frame->height == 960;
    EXPECT_TRUE(fits) << name << " is not a 540 x 960 picture";
    if (!fits) {  // a black picture, so the checks after this one fail rather than crash
      p.frame = std::make_shared<platform::VideoFrame>();
      p.frame->width = 540;
      p.frame->height = 960;
      p.frame->pixels.assign(540u * 960u, 0);
    }
    return p;
  }
  nlohmann::json settings() {
    const auto run = testsupport::runGame("--print-settings --data-dir " + data.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    return nlohmann::json::parse(run.out, nullptr, false);
  }

  // A slow network: the server takes 0.4 s over each answer. Off-screen frames keep to game
  // time, so the fetch lands at the same frame however long the server takes.
  testsupport::LocalHttpServer server{[document = onlineSampleDocument()](const auto&) {
    auto reply = testsupport::LocalHttpServer::answer(200, document, {{"Content-Type", "application/json"}});
    reply.stallMs = 400;
    return reply;
  }};
  testsupport::TempDir data{"wobblet-online-data"}, out{"wobblet-online-frames"};
};

TEST_F(OnlineRun, TheSampleServerSwitchesAdsOnStoresItsSettingsAndShowsTheBannerAndEveryThirdStartAnInterstitial) {
  const std::string log = play("--config-url " + server.url("/"));
  ASSERT_GE(server.requestCount(), 1u);
  EXPECT_NE(log.find("PWFirebaseManager - Fetch completed successfully"), std::string::npos) << log;

  const auto stored = settings();
  ASSERT_TRUE(stored.is_object());
  for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"ads", "on"},
           {"bannerAds", "on"},
           {"interAds", "on"},
           {"promoShare", "on"},
           {"promoRate", "off"},
           {"wobblet_promo_share_action", "5"},
           {"wobblet_promo_rate_action", "0"},
           {"PromoMessageA", "New this week: ten fresh rings to spin!"},
           {"share_text", "Share Wobblet with friends and family! :)"},
           {"rate_text", "Enjoying Wobblet? Please rate 5 stars in the app store."},
           {"wobblet_promo_newsletter_action", "off"},
           {"wobblet_promo_newsletter_text", "Subscribe"}}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(stored.contains(key));
    EXPECT_EQ(stored[key]["value"], value);
  }

  // The fetch has landed and the ads are set up before the boot's first game start, which
  // counts: three game starts ask for an interstitial, and only the third shows one.
  const size_t ready = log.find("PWGoogleAdManager - AdMob Running");
  ASSERT_NE(ready, std::string::npos) << log;
  EXPECT_LT(ready, log.find("PWLevelManager - Current Level: 1")) << "the ads were not ready at the first game start";
  EXPECT_EQ(onlineCountOf(log, "PWGoogleAdManager - Show Inter\n"), 3) << log;
  EXPECT_EQ(onlineCountOf(log, "PWGoogleAdManager - HandleAdOpened event received"), 1) << log;
  const size_t thirdStart = log.rfind("PWGoogleAdManager - Show Inter\n");
  const size_t opened = onlineLineAfter(log, thirdStart, "PWGoogleAdManager - HandleAdOpened event received");
  const size_t closed = onlineLineAfter(log, opened, "PWGoogleAdManager - HandleAdClosed event received");
  const size_t requested = onlineLineAfter(log, closed, "PWGoogleAdManager - Request Inter");
  const size_t loaded = onlineLineAfter(log, requested, "PWGoogleAdManager - Inter: house ad");
  EXPECT_NE(loaded, std::string::npos) << "closing the interstitial loads the next one\n" << log;

  // The first round, under the tutorial: the banner fills the strip at the bottom.
  const auto firstRound = frame(300);
  EXPECT_GT(onlineBannerShare(firstRound), 0.5);
  EXPECT_FALSE(onlineShowsInterstitial(firstRound));

  // The third game start (two failed rounds on) opens the interstitial over the whole picture;
  // the touch on its close button ends it and the round with its banner is back.
  int firstShown = 0, lastShown = 0;
  for (int n = kOnlineEvery; n <= kOnlineFrames; n += kOnlineEvery)
    if (onlineShowsInterstitial(frame(n))) {
      if (!firstShown) firstShown = n;
      lastShown = n;
    }
  ASSERT_NE(firstShown, 0) << "no interstitial in any frame";
  EXPECT_GT(firstShown, 12 * kOnlineFps) << "not before the third game start";
  EXPECT_LE(lastShown, kOnlineCloseAt * kOnlineFps) << "still shown after its close button was touched";
  EXPECT_LT(onlineBannerShare(frame(firstShown)), 0.05) << "the full-screen ad covers the banner";
  EXPECT_GT(onlineBannerShare(frame(kOnlineFrames)), 0.5);

  std::ifstream analytics(data.path() / "analytics.jsonl");
  int shows = 0;
  for (std::string line; std::getline(analytics, line);)
    shows += nlohmann::json::parse(line, nullptr, false).value("event", "") == "app_inter_ad_show";
  EXPECT_EQ(shows, 1);
}

// Off-screen frames come out the same on every run against the same server, slow as it is.
TEST_F(OnlineRun, TwoRunsAgainstTheServerDrawTheSameFrames) {
  play("--config-url " + server.url("/"));
  std::vector<std::vector<uint32_t>> first;
  for (int n = kOnlineEvery; n <= kOnlineFrames; n += kOnlineEvery * 6) first.push_back(frame(n).frame->pixels);
  std::filesystem::remove_all(data.path());
  std::filesystem::create_directories(data.path());
  play("--config-url " + server.url("/"));
  size_t i = 0;
  for (int n = kOnlineEvery; n <= kOnlineFrames; n += kOnlineEvery * 6, ++i) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(frame(n).frame->pixels == first[i]);
  }
}

TEST_F(OnlineRun, WithoutAServerNoAdShows) {
  play("");
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(settings()["ads"]["value"], "off") << "ads stay off without a configuration";
  for (int n = kOnlineEvery; n <= kOnlineFrames; n += kOnlineEvery) {
    SCOPED_TRACE(n);
    const auto f = frame(n);
    EXPECT_LT(onlineBannerShare(f), 0.01);
    EXPECT_FALSE(onlineShowsInterstitial(f));
  }
}

}  // namespace
