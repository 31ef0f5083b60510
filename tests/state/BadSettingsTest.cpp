// Broken settings files: one clear log line each, the built-in defaults, and the app still
// gets from its launch into the first round.
#include <gtest/gtest.h>

#include "state/PWConfig.h"
#include "state/PWVersioning.h"
#include "round/BitHelper.h"
#include "support/LaunchFixture.h"

namespace {

class BadSettings : public testsupport::LaunchFixture {
 protected:
  // Waits for the BitHelper as well as for the scene's name, so a scene that is loaded but has no
  // round yet does not count. A failed ASSERT leaves only this helper; the test that called it
  // goes on.
  void launchIntoTheFirstRound() {
    launch();
    ASSERT_TRUE(runUntil([&] { return scene() == "PWCore" && component<game::BitHelper>(); }, 1.f));
  }
};

}  // namespace

TEST_F(BadSettings, ABrokenBuildSettingsFileLeavesEveryAddressAtItsDefault) {
  struct Case {
    const char* text;
    const char* why;
  };
  // The second text is valid JSON but an array, and gets the same message as the one that breaks
  // off.
  for (const Case& c : std::vector<Case>{{"{\"PWConfig\": {", "not a JSON object"},
                                         {"[1, 2]", "not a JSON object"},
                                         {"{\"PWConfig\": 7}", "section \"PWConfig\" is not an object"},
                                         {"{}", "no section \"PWConfig\""}}) {
    SCOPED_TRACE(c.text);
    resources.write("Config/BuildSettings.json", c.text);
    // Without this, a line logged by the case before could satisfy the check: the first two cases
    // expect the same one.
    logLines.clear();
    launchIntoTheFirstRound();
    EXPECT_TRUE(
        logged(std::string("BuildSettings - Config/BuildSettings.json: ") + c.why + "; using the built-in defaults"));
    auto* config = component<game::PWConfig>();
    EXPECT_EQ(config->rateAndroidURL, "");
    EXPECT_EQ(config->gameFormat, "Levels");
    // Ends the session before the next case rewrites the file and launches again.
    session.reset();
  }
}

TEST_F(BadSettings, AnAddressOfTheWrongKindIsLoggedAndSkipped) {
  // One entry is a number where a text belongs, its neighbour is sound: the bad entry must not
  // take the rest of the section with it.
  resources.write("Config/BuildSettings.json",
                  R"({"PWConfig": {"shareTikTok": 12, "shareTwitter": "https://twitter.example.com/x"}})");
  launchIntoTheFirstRound();
  auto* config = component<game::PWConfig>();
  EXPECT_EQ(config->shareTwitter, "https://twitter.example.com/x");
  EXPECT_EQ(config->shareTikTok, "");
  // Nothing follows "keeping " because the default that is kept is an empty text.
  EXPECT_TRUE(logged("PWConfig - Config/BuildSettings.json: shareTikTok is not a text; keeping "));
}

TEST_F(BadSettings, AMissingBuildSettingsFileIsSaidSo) {
  // The file has to go before the launch, which is when it is read.
  std::filesystem::remove(resources.root() / "Config/BuildSettings.json");
  launchIntoTheFirstRound();
  EXPECT_TRUE(logged("BuildSettings - Config/BuildSettings.json: missing; using the built-in defaults"));
}

TEST_F(BadSettings, ABrokenSettingsDocumentKeepsTheVersionDefaults) {
  struct Case {
    const char* text;
    bool broken;
  };
  // The second text is valid JSON, yet a bare string and no object, so it counts as broken. The
  // third is a proper object whose coreV is a number: the default stays, but the document is not
  // reported.
  for (const Case& c : std::vector<Case>{
           {"{\"Versioning\": ", true}, {"\"c: v9\"", true}, {"{\"Versioning\": {\"coreV\": 9}}", false}}) {
    SCOPED_TRACE(c.text);
    resources.write("Json/PWStore.json", c.text);
    logLines.clear();
    launchIntoTheFirstRound();
    EXPECT_EQ(component<game::PWVersioning>()->coreV, "c: v1.0.0");
    EXPECT_EQ(component<game::PWVersioning>()->version, "v1.0.0");
    // Comparing with the flag checks both ways: the line must appear for a broken document and
    // must be absent for the third one.
    EXPECT_EQ(logged("PWJSON - Json/PWStore.json: not a JSON object; using the built-in defaults"), c.broken);
    session.reset();
  }
}

TEST_F(BadSettings, AMissingSettingsDocumentIsSaidSo) {
  std::filesystem::remove(resources.root() / "Json/PWStore.json");
  launchIntoTheFirstRound();
  EXPECT_TRUE(logged("PWJSON - Json/PWStore.json: missing; using the built-in defaults"));
}
