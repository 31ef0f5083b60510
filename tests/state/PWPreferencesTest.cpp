/*
 * Checks what a launch makes of the store. A table gives, key by key, the value expected on a
 * fresh store and the value left when an earlier run had stored something; put writes the earlier
 * value, launch runs a session's first frame, and expectHolds compares. Other tests call the rules
 * directly to read their log lines, or use a store on disk to see that values last and that a
 * corrupt file is moved aside. The last one checks that the preferences record their camera's
 * pixel size.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <optional>
#include <variant>

#include "session/GameSession.h"
#include "state/PWPreferences.h"
#include "engine/render/Renderers.h"
#include "engine/store/Store.h"
#include "support/TempResources.h"

namespace {

using Value = std::variant<int32_t, std::string>;

// A key may have several rows, one for each earlier value worth trying. Such rows must repeat the
// same fresh value, because every row is also checked against the one fresh store.
struct LaunchCase {
  const char* key;
  std::optional<Value> fresh;    // after the first launch; nullopt: the key stays absent
  std::optional<Value> earlier;  // stored by an earlier run
  std::optional<Value> after;    // after a launch over the earlier value
};

// The variant's type decides the stored type, so the text "0" and the number 0 stay different: an
// _action key holds the one, its _counter key the other.
void put(engine::Store& s, const char* key, const Value& v) {
  if (auto* i = std::get_if<int32_t>(&v))
    s.setInt(key, *i);
  else
    s.setText(key, std::get<std::string>(v));
}

// An empty expectation means that the key must not exist at all; a stored 0 or an empty text would
// fail. The type is compared as well as the value.
void expectHolds(const engine::Store& s, const char* key, const std::optional<Value>& v) {
  if (!v) {
    EXPECT_FALSE(s.has(key));
  } else if (auto* i = std::get_if<int32_t>(&*v)) {
    EXPECT_EQ(s.typeOf(key), engine::Store::Type::Int);
    EXPECT_EQ(s.getInt(key), *i);
  } else {
    EXPECT_EQ(s.typeOf(key), engine::Store::Type::Text);
    EXPECT_EQ(s.getText(key), std::get<std::string>(*v));
  }
}

const std::string kShare = "Share Wobblet with friends and family! :)";
const std::string kRate = "Enjoying Wobblet? Please rate 5 stars in the app store.";

// The rows show three kinds of treatment. Some keys are set anew at every launch, such as
// sceneNumber (3 becomes 1) and push_setup ("on" becomes "off"); others keep what the player or a
// fetch stored, such as sound "off"; numbers out of range are brought back, such as egg_counter
// (-3 becomes 0). An empty sound text counts as not set and gets the default "on".
const std::vector<LaunchCase> kLaunchCases = {
    {"sceneNumber", 1, 3, 1},
    {"AppFirstOpenLoad", "off", "on", "on"},
    {"tutorialVideo", "toplay", "played", "played"},
    {"score", 1, 7, 7},
    {"score", 1, 0, 1},
    {"score", 1, -5, 1},    // out of range: brought back, so the game has a level to play
    {"score", 1, 1000, 51},  // one past the last level: every level passed
    {"egg_counter", 0, -3, 0},
    {"failCounter", 0, INT32_MIN, 0},
    {"promoGame", 1, -4, 1},
    {"egg_counter", 0, 42, 42},
    {"replayScore", 0, 3, 3},
    {"camPos", 1, 5, 5},
    {"passVidCounter", 1, 2, 2},
    {"failVidCounter", 1, 3, 3},
    {"failCounter", 0, 4, 4},
    {"lastscore", "", "7", ""},
    {"lastlevelresult", "", "pass", ""},
    {"initialLoad", "ready", "complete", "ready"},
    {"finalLevel", 50, 60, 50},
    {"ads", "off", "on", "on"},
    {"ads", "off", "off", "off"},
    {"current_ad_counter", 0, 2, 2},
    {"bannerAds", "off", "on", "on"},
    {"interAds", "off", "on", "on"},
    {"analytics", "on", "off", "off"},
    {"sound", "on", "off", "off"},
    {"sound", "on", "", "on"},
    {"email", "off", "on", "on"},
    {"wobblet_promo_newsletter_action", "off", "on", "on"},
    {"wobblet_promo_newsletter_action_marker", "0", "5", "5"},
    {"wobblet_promo_newsletter_action_counter", 0, 3, 3},
    {"wobblet_promo_newsletter_text", "Subscribe", "Join us", "Join us"},
    {"push", "on", "off", "off"},
    {"push_setup", "off", "on", "off"},
    {"vibration", "on", "off", "off"},
    {"language", "english", "german", "german"},
    {"promoShare", "off", "on", "on"},
    {"share_text", kShare, "Tell a friend", "Tell a friend"},
    {"wobblet_promo_share_action", "0", "4", "4"},
    {"wobblet_promo_share_action_counter", 0, 2, 2},
    {"userRated", "no", "yes", "yes"},
    {"rate_text", kRate, "Rate us", "Rate us"},
    {"promoRate", "off", "on", "on"},
    {"wobblet_promo_rate_action", "0", "3", "3"},
    {"wobblet_promo_rate_action_counter", 0, 1, 1},
    {"promoGame", 1, 12, 12},
    {"PromoMessageA", std::nullopt, "do_not_show", "do_not_show"},
    {"postingScoreState", std::nullopt, "delayed", "delayed"},
    {"level", std::nullopt, std::nullopt, std::nullopt},
};

// One launch: the services object's first frame.
void launch(const std::shared_ptr<engine::Store>& store) {
  // The session ends with this function; the caller's pointer keeps the store alive for the
  // checks.
  game::SessionOptions options;
  options.store = store;
  game::GameSession session(options);
  session.frame(1.f / 60.f);
}

}  // namespace

TEST(LaunchRules, FreshStoreAndStoreWithEarlierValues) {
  auto fresh = std::shared_ptr<engine::Store>(engine::Store::inMemory());
  launch(fresh);
  for (const LaunchCase& c : kLaunchCases) {
    SCOPED_TRACE(testing::Message() << c.key << " on a fresh store");
    expectHolds(*fresh, c.key, c.fresh);
  }
  // Reading an absent number gives 0, which is why expectHolds asks has() and does not rely on the
  // value.
  EXPECT_EQ(fresh->getInt("level"), 0);
  for (const LaunchCase& c : kLaunchCases) {
    SCOPED_TRACE(testing::Message() << c.key << " after an earlier run");
    // A store for each row, since rows with the same key would otherwise see each other's values.
    auto store = std::shared_ptr<engine::Store>(engine::Store::inMemory());
    if (c.earlier) put(*store, c.key, *c.earlier);
    launch(store);
    expectHolds(*store, c.key, c.after);
  }
}

TEST(LaunchRules, AStoredNumberOutOfItsRangeIsBroughtBackWithOneLineSayingSo) {
  auto owned = engine::Store::inMemory();
  engine::Store& store = *owned;
  store.setInt("score", -5);
  store.setInt("egg_counter", 12);
  store.setInt("replayScore", -2);  // the game's own way to ask for no level: left alone
  store.setInt("passVidCounter", 9);  // there are three clips
  store.setInt("failVidCounter", -1);
  std::vector<std::string> lines;
  // Calls the rules without a session, so the lines they report can be collected.
  game::applyLaunchRules(store, [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(store.getInt("score"), 1);
  EXPECT_EQ(store.getInt("egg_counter"), 12);
  EXPECT_EQ(store.getInt("replayScore"), -2);
  EXPECT_EQ(store.getInt("passVidCounter"), 3);
  EXPECT_EQ(store.getInt("failVidCounter"), 1) << "brought to 0, which the first-run rule makes 1";
  // Only score, passVidCounter and failVidCounter were out of range. The egg_counter of 12 and the
  // replayScore of -2 must not produce a line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "stored \"score\" was -5, outside 1 to 51; now 1");
  EXPECT_EQ(lines[1], "stored \"passVidCounter\" was 9, outside 0 to 3; now 3");
}

TEST(LaunchRules, AreSavedAndSurviveAReopen) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "settings.db";
  // The store is a temporary and is gone after this statement, so the reopened one can have its
  // values only from the file.
  launch(engine::Store::open(file, [](const std::string&) {}));
  auto reopened = engine::Store::open(file, [](const std::string&) {});
  EXPECT_EQ(reopened->getInt("score"), 1);
  EXPECT_EQ(reopened->getText("initialLoad"), "ready");
  EXPECT_EQ(reopened->getText("share_text"), kShare);
}

TEST(LaunchRules, AGarbageStoreIsMovedAsideAndTheGameStartsWithFirstRunDefaults) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "settings.db";
  // The stream is a temporary too: it closes at the end of the statement, which puts the noise on
  // disk before the store opens the file.
  std::ofstream(file) << "this is not a settings store, just noise \x01\x02\x03";
  std::vector<std::string> lines;
  auto store = std::shared_ptr<engine::Store>(engine::Store::open(file, [&](const std::string& l) { lines.push_back(l); }));
  launch(store);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("corrupt"), std::string::npos) << lines[0];
  int aside = 0;
  // rfind with position 0 matches only at the start of the name, so this counts the files moved
  // aside and not the new settings.db.
  for (auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) ++aside;
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(store->getInt("score"), 1);
  EXPECT_EQ(store->getText("sound"), "on");
  // Opens the same file a second time, which shows that the launch's values reached the new file
  // and are not just held in memory.
  EXPECT_EQ(engine::Store::open(file, [](const std::string&) {})->getInt("finalLevel"), 50);
}

TEST(LaunchRules, RecordsThePixelSizeOfItsCamera) {
  game::SessionOptions options;
  options.screenWidth = 540;
  options.screenHeight = 960;
  game::GameSession session(options);
  auto& cameraObject = session.engine().createObject("Camera");
  auto& camera = cameraObject.addComponent<engine::Camera>();
  auto* prefs = session.servicesObject().getComponent<game::PWPreferences>();
  // Has to be set before the frame below, in which the preferences read the camera's size.
  prefs->cam = camera.ref<engine::Camera>();
  session.frame(1.f / 60.f);
  EXPECT_FLOAT_EQ(prefs->screenWidth, 540.f);
  EXPECT_FLOAT_EQ(prefs->screenHeight, 960.f);
}
