#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/HouseAds.h"

namespace {

// A main thread on a clock of the test's own: work posted with a delay waits until the clock
// has passed its time.
struct ClockedMainThread {
  double now = 0;
  std::vector<std::pair<double, std::function<void()>>> waiting;
  std::vector<double> delaysAsked;

  platform::MainThread handle() {
    return {[this](std::function<void()> w) { waiting.emplace_back(now, std::move(w)); },
            [this](double seconds, std::function<void()> w) {
              delaysAsked.push_back(seconds);
              waiting.emplace_back(now + seconds, std::move(w));
            }};
  }
  // Moves the clock on and runs what has come due, in the order it was posted.
  void advance(double seconds) {
    now += seconds;
    std::vector<std::function<void()>> due;
    for (auto it = waiting.begin(); it != waiting.end();) {
      if (it->first <= now + 1e-9) {
        due.push_back(std::move(it->second));
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& w : due) w();
  }
};

platform::HouseAdSettings houseAdSettings(double delay, double fill, unsigned seed = 3) {
  platform::HouseAdSettings s;
  s.loadDelaySeconds = delay;
  s.fillRate = fill;
  s.seed = seed;
  s.catalogue = {{"stackrush", "Stack Rush", "How high can you build?", "E76F51", "FFF3E0", "stack"},
                 {"orbitpop", "Orbit Pop", "Pop the rings", "2A9D8F", "E9F5DB", "rings"}};
  return s;
}

struct Answers {
  int loaded = 0, failed = 0;
  std::string lastError;
  platform::AdEvents events() {
    return {[this] { ++loaded; }, [this](const std::string& e) {
              ++failed;
              lastError = e;
            },
            {}, {}};
  }
};

// The load delay of the build: nothing is answered before it has passed, the answer comes as
// soon as it has; a delay of 0 answers in the next round of main-thread work.
TEST(HouseAds, ALoadAnswersOnceTheBuildsDelayHasPassed) {
  struct Row {
    double delay;
    double before, after;  // seconds on the clock: not answered yet / answered
  };
  for (const Row& r : std::vector<Row>{{0.5, 0.45, 0.55}, {2.0, 1.9, 2.1}, {0.0, -1, 0.0}}) {
    SCOPED_TRACE("delay " + std::to_string(r.delay));
    ClockedMainThread main;
    platform::HouseAds ads(houseAdSettings(r.delay, 1.0), main.handle());
    Answers banner, inter;
    auto strip = ads.createBanner("unit-b", 540, banner.events());
    auto full = ads.createInterstitial("unit-i", inter.events());
    strip->load();
    full->load();
    if (r.before >= 0) {
      main.advance(r.before);
      EXPECT_EQ(banner.loaded + inter.loaded, 0);
      EXPECT_FALSE(ads.visibleBanner());
      EXPECT_FALSE(full->isLoaded());
      main.advance(r.after - r.before);
    } else {
      EXPECT_TRUE(main.delaysAsked.empty()) << "no delay asked for when there is none";
      main.advance(0);
    }
    EXPECT_EQ(banner.loaded, 1);
    EXPECT_EQ(inter.loaded, 1);
    ASSERT_TRUE(ads.visibleBanner()) << "a banner shows as soon as it has loaded";
    EXPECT_TRUE(full->isLoaded());
  }
}

// The fill rate of the build, from the share of loads that get an ad over many loads: every
// load at 1, none at 0 ("No fill" each time), about the rate in between; rates outside 0 to 1
// count as the nearest end.
TEST(HouseAds, TheShareOfLoadsThatGetAnAdIsTheBuildsFillRate) {
  struct Row {
    double fill;
    double lowest, highest;  // share of the loads filled
  };
  constexpr int kLoads = 400;
  for (const Row& r : std::vector<Row>{{1.0, 1.0, 1.0},
                                       {0.0, 0.0, 0.0},
                                       {0.5, 0.42, 0.58},
                                       {0.25, 0.18, 0.32},
                                       {-0.5, 0.0, 0.0},
                                       {3.0, 1.0, 1.0}}) {
    SCOPED_TRACE("fill rate " + std::to_string(r.fill));
    ClockedMainThread main;
    platform::HouseAds ads(houseAdSettings(0.1, r.fill), main.handle());
    Answers answers;
    for (int i = 0; i < kLoads; ++i) {
      const int loadedBefore = answers.loaded;
      auto full = ads.createInterstitial("unit-i", answers.events());
      full->load();
      main.advance(0.1);
      EXPECT_EQ(full->isLoaded(), answers.loaded > loadedBefore) << "loaded exactly when it said so";
    }
    EXPECT_EQ(answers.loaded + answers.failed, kLoads) << "every load is answered, one way or the other";
    const double share = static_cast<double>(answers.loaded) / kLoads;
    EXPECT_GE(share, r.lowest);
    EXPECT_LE(share, r.highest);
    if (answers.failed > 0) {
      EXPECT_EQ(answers.lastError, "No fill");
    }
  }
}

// The same seed gives the same run of fills and the same games, so scripted runs repeat.
TEST(HouseAds, TheSameSeedFillsTheSameLoadsWithTheSameGames) {
  auto run = [](unsigned seed) {
    ClockedMainThread main;
    platform::HouseAds ads(houseAdSettings(0.0, 0.5, seed), main.handle());
    std::string outcome;
    for (int i = 0; i < 40; ++i) {
      Answers answers;
      auto full = ads.createInterstitial("unit", answers.events());
      full->load();
      main.advance(0);
      outcome += full->isLoaded() ? full->responseInfo().substr(9, 4) : std::string("-");
    }
    return outcome;
  };
  EXPECT_EQ(run(11), run(11));
  EXPECT_NE(run(11), run(12));
  EXPECT_NE(run(11).find("stac"), std::string::npos);
  EXPECT_NE(run(11).find("orbi"), std::string::npos);
}

// A shown interstitial is on screen until the player closes it; the closed event then comes
// through the main thread, and the used ad is spent.
TEST(HouseAds, AShownInterstitialStaysUntilClosedAndIsSpent) {
  ClockedMainThread main;
  platform::HouseAds ads(houseAdSettings(0.2, 1.0), main.handle());
  int opened = 0, closed = 0;
  auto full = ads.createInterstitial("unit", {{}, {}, [&] { ++opened; }, [&] { ++closed; }});
  full->load();
  main.advance(0.2);
  ASSERT_TRUE(full->isLoaded());
  full->show();
  main.advance(0);
  EXPECT_EQ(opened, 1);
  ASSERT_TRUE(ads.shownInterstitial());
  EXPECT_FALSE(full->isLoaded());
  full->show();  // spent: a second show changes nothing
  main.advance(5);
  EXPECT_TRUE(ads.shownInterstitial());
  EXPECT_EQ(closed, 0);
  ads.closeInterstitial();
  EXPECT_FALSE(ads.shownInterstitial());
  EXPECT_EQ(closed, 0) << "the closed event waits for the main thread";
  main.advance(0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(opened, 1);
}

// The build settings' section: each value of the wrong kind is named and keeps its default,
// while the values around it still count.
TEST(HouseAds, SettingsOfTheWrongKindKeepTheirDefaultsAndAreNamed) {
  struct Row {
    const char* json;
    double delay, fill;
    unsigned seed;
    size_t games;
    std::vector<std::string> problems;
  };
  const std::vector<Row> rows = {
      {R"({"loadDelaySeconds": 0.25, "fillRate": 0.5, "seed": 9, "ads": [{"id": "a"}, {"id": "b"}]})", 0.25, 0.5, 9, 2,
       {}},
      {R"({"loadDelaySeconds": "soon", "fillRate": 0.5})", 1.0, 0.5, 1, 0,
       {"loadDelaySeconds is \"soon\", not a number"}},
      {R"({"seed": -4, "fillRate": true})", 1.0, 1.0, 1, 0,
       {"fillRate is true, not a number", "seed is -4, not a whole number"}},
      {R"({"ads": [{"id": "a", "title": 5}, "b", {"id": "c"}]})", 1.0, 1.0, 1, 2,
       {"ads[0].title is 5, not a text", "ads[1] is not an object"}},
      {R"({"ads": {"id": "a"}})", 1.0, 1.0, 1, 0, {"ads is not a list"}},
      {R"([1, 2])", 1.0, 1.0, 1, 0, {"the house ads' settings are not an object"}},
      {R"(null)", 1.0, 1.0, 1, 0, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.json);
    std::vector<std::string> problems;
    const auto s = platform::readHouseAdSettings(nlohmann::json::parse(r.json), problems);
    EXPECT_DOUBLE_EQ(s.loadDelaySeconds, r.delay);
    EXPECT_DOUBLE_EQ(s.fillRate, r.fill);
    EXPECT_EQ(s.seed, r.seed);
    EXPECT_EQ(s.catalogue.size(), r.games);
    EXPECT_EQ(problems, r.problems);
  }
}

}  // namespace
