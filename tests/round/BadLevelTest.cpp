/*
 * Starts rounds from spoilt level or bit files and checks that each is turned down without
 * touching the player's stored progress. There are two ways to fail: a bad value in the level file
 * stops the load, so round() is null, while a level that loads but cannot build its queue gives a
 * round that is refused. Each test writes its files, calls startWithProgress(), taps for a while
 * as a player would, then checks the store, the alert and the log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "round/RoundFixture.h"

using game::BitHelper;

namespace {

// What a refused level leaves: no pass, no fail, the stored progress as it was, and a word
// on screen and in the log.
class BadLevel : public RoundFixture {
 protected:
  void startWithProgress(const nlohmann::json& level) {
    // Known values that differ from the defaults, so that expectNothingStored() would notice both
    // a reset and an increase.
    store->setInt("score", 7);
    store->setInt("egg_counter", 41);
    resources.writeJson("PW/PWPrefabs/Levels/PWBITSL" + std::to_string(kLevel), level);
    game::SessionOptions options;
    options.resources = resources.root();
    options.store = store;
    session = std::make_unique<game::GameSession>(options);
    // Capturing starts before startRound(), because the errors looked for are logged while the
    // level loads.
    session->engine().log().capture = &logLines;
    ASSERT_TRUE(session->startRound(kLevel));
    frames(2);
  }
  void tapFor(float seconds) {
    // One tap and 15 frames per quarter second: tapFor(1) makes 4 taps over 60 frames. The taps
    // give a wrongly accepted round the chance to score or fail.
    for (float t = 0; t < seconds; t += 0.25f) {
      session->engine().input().tapKey(engine::Key::Space);
      frames(15);
    }
  }
  void expectNothingStored() {
    EXPECT_EQ(store->getInt("score"), 7);
    EXPECT_EQ(store->getInt("egg_counter"), 41);
    EXPECT_EQ(store->getText("lastlevelresult"), "");
    EXPECT_EQ(store->getInt("failCounter"), 0);
    // There may be no game manager when the level did not load, so its flag is read only if it
    // exists.
    if (gm()) {
      EXPECT_FALSE(gm()->GameOver);
    }
    EXPECT_TRUE(session->engine().findWithTag("PWAlertViewCanvas")) << "the player is told";
  }
  int linesWith(const std::string& fragment) const {
    return static_cast<int>(std::count_if(logLines.begin(), logLines.end(),
                                          [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
  }
};

TEST_F(BadLevel, ALevelValueOutOfRangeIsALoadErrorNamingTheFileAndTheKey) {
  struct Case {
    const char* key;
    nlohmann::json value;
    const char* expected;
  };
  const Case cases[] = {
      {"bitsInQueue", 0, "must be from 1 to 500, not 0"},
      {"bitsInQueue", -3, "must be from 1 to 500"},
      {"bitsInQueue", 100000, "must be from 1 to 500"},
      {"bitMoveInSpeed", 0, "must be above 0"},
      {"bitMoveInSpeed", -2.5, "must be above 0"},
      {"bitRadius", 0, "must be above 0"},
      {"queueInc", 0, "must be above 0"},
      {"bitSpinSpeed", 1e7, "must be from -3600 to 3600"},
      {"bitSpinSpeed", 1e300, "number out of range"},
      {"CircC", 5, "must be from 0 to 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    // The captured lines outlive a case, and the count of exactly 1 below holds only if each case
    // starts with none.
    logLines.clear();
    TestLevel good;
    nlohmann::json level = good.toJson();
    // The value goes into the first component, which is why the expected message points to
    // /components/0/.
    level["components"][0][c.key] = c.value;
    startWithProgress(level);
    tapFor(1.f);

    EXPECT_EQ(round(), nullptr) << "the level did not load";
    expectNothingStored();
    EXPECT_EQ(linesWith("PWBITSL900.json: /components/0/" + std::string(c.key) + ": " + c.expected), 1);
  }
}

TEST_F(BadLevel, ARoundWhoseQueueCannotBeBuiltIsRefusedAndNothingIsStored) {
  namespace fs = std::filesystem;
  const fs::path bit = resources.root() / "PW/PWCore/Bit_Fab.json";
  // Read once before anything is spoilt; every case and the end of the test restore the file from
  // this copy.
  const nlohmann::json goodBit = nlohmann::json::parse(std::ifstream(bit));
  struct Case {
    std::string name;
    std::function<void()> spoil;
    const char* expected;
  };
  // Writes a copy of the good bit with one key changed in each component of the given type,
  // leaving the rest valid so that the refusal has a single cause.
  auto bitWith = [&](const char* type, const char* key, nlohmann::json value) {
    nlohmann::json spoilt = goodBit;
    for (auto& component : spoilt["components"])
      if (component["type"] == type) component[key] = value;
    std::ofstream(bit) << spoilt.dump();
  };
  const std::vector<Case> cases = {
      {"bit template missing", [&] { fs::remove(bit); }, "no bit could be made from PW/PWCore/Bit_Fab"},
      {"bit template malformed", [&] { std::ofstream(bit) << "{\"name\": "; }, "no bit could be made"},
      {"bit of size 0", [&] { bitWith("CapsuleCollider", "radius", 0); }, "no bit could be made"},
      {"bit of negative mass", [&] { bitWith("RigidBody", "mass", -10); }, "no bit could be made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logLines.clear();
    // The restore must come before spoil(), or the damage of the previous case, such as the
    // removed file, would carry over into this one.
    std::ofstream(bit) << goodBit.dump();
    c.spoil();
    startWithProgress(TestLevel{}.toJson());
    tapFor(2.f);

    // Unlike a bad level value, a bad bit file lets the level load, so the round exists and has to
    // refuse by itself.
    ASSERT_NE(round(), nullptr);
    EXPECT_TRUE(round()->refused());
    EXPECT_FLOAT_EQ(round()->CircC, 0.f);
    expectNothingStored();
    EXPECT_EQ(linesWith("BitHelper - level 900 cannot be played: " + std::string(c.expected)), 1);
  }
  std::ofstream(bit) << goodBit.dump();
}

TEST_F(BadLevel, ALevelThatAsksForNoBitsIsRefused) {
  nlohmann::json level = TestLevel{}.toJson();
  // An explicit 0 is stopped by the range check at load, as the first test shows. A missing key
  // passes that check and keeps its default, so the round has to catch it.
  level["components"][0].erase("bitsInQueue");  // 0 by default
  startWithProgress(level);
  tapFor(1.f);

  ASSERT_NE(round(), nullptr);
  EXPECT_TRUE(round()->refused());
  expectNothingStored();
  EXPECT_EQ(linesWith("BitHelper - level 900 cannot be played: the level asks for 0 bits"), 1);
}

}  // namespace
