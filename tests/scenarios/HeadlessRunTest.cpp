// The game binary played headless, as a player or a script would run it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

#include "support/GameBinary.h"
#include "support/TempResources.h"

namespace {

using Outcome = testsupport::GameRun;

Outcome wobblet(const std::string& args) { return testsupport::runGame(args); }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Starts the game a second time to read the store back. The whole output has to be JSON, since
// parse throws on any other line and so fails the test.
nlohmann::json settings(const testsupport::TempDir& data) {
  Outcome r = wobblet("--print-settings --data-dir " + data.path().string());
  EXPECT_EQ(r.exitCode, 0) << r.out;
  return nlohmann::json::parse(r.out);
}

}  // namespace

TEST(HeadlessRun, PlaysLevelOneWithTapsASecondApartAndPasses) {
  testsupport::TempDir data;
  Outcome r = wobblet("--headless --data-dir " + data.path().string() + " --level 1 --taps 0.5,1.5,2.5");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // These are beginnings of printed values: "pass at 2.8" accepts 2.8 and 2.85 but not 2.9. The
  // round is over 3 s after the pass, 2.8 + 3 = 5.8.
  for (const char* line : {"level 1: 3 bits in the queue", "tap 1 at 0.5", "tap 2 at 1.5", "tap 3 at 2.5", "arrival 1 at",
                           "arrival 3 at", "pass at 2.8", "round ends after 3 s", "round over at 5.8"})
    EXPECT_TRUE(contains(r.out, line)) << "missing \"" << line << "\" in\n" << r.out;
  const auto stored = settings(data);
  // The score is the level to play next, so passing level 1 leaves 2.
  EXPECT_EQ(stored["score"]["value"], 2);
  EXPECT_EQ(stored["egg_counter"]["value"], 3);
  EXPECT_EQ(stored["lastlevelresult"]["value"], "") << "cleared when the round moves on";
  EXPECT_EQ(stored["failCounter"]["value"], 0);
  EXPECT_EQ(stored["egg_counter"]["type"], "int");
}

TEST(HeadlessRun, TapsTwentyMillisecondsApartMakeBitsTouch) {
  testsupport::TempDir data;
  Outcome r = wobblet("--headless --data-dir " + data.path().string() + " --level 1 --taps 0.5,0.52");
  // A lost round is still a successful run: the exit code tells of errors, not of the result of
  // play.
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "tap 2 at")) << r.out;
  EXPECT_TRUE(contains(r.out, "fail at")) << r.out;
  EXPECT_FALSE(contains(r.out, "pass at")) << r.out;
  EXPECT_TRUE(contains(r.out, "round ends after 3.209 s")) << r.out;
  EXPECT_EQ(settings(data)["failCounter"]["value"], 1);
}

TEST(HeadlessRun, AGarbageStoreIsMovedAsideAndPlayStartsFromTheFirstLevel) {
  testsupport::TempDir data;
  // A SQLite file begins with a fixed header, which these bytes lack. The temporary stream closes
  // at the end of the statement, so the file is complete before the game starts.
  std::ofstream(data.path() / "settings.db") << std::string(5000, '\x7f');
  Outcome r = wobblet("--headless --data-dir " + data.path().string() + " --taps 0.5");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "moved it to")) << r.out;
  EXPECT_TRUE(contains(r.out, "level 1:")) << r.out;
  // The store can be read again and holds the game's own settings, so a new one took the place of
  // the garbage.
  EXPECT_EQ(settings(data)["finalLevel"]["value"], 50);
}

TEST(HeadlessRun, RefusesBadSwitchesWithAMessage) {
  // A level below the first, a list with one bad entry after a good one, and an unknown switch.
  for (const char* args : {"--level 0", "--taps 0.5,abc", "--no-such-switch"}) {
    SCOPED_TRACE(args);
    Outcome r = wobblet(std::string("--headless ") + args);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.out.empty());
  }
}

TEST(HeadlessRun, TheSameTapsGiveTheSameRound) {
  for (const char* taps : {"0.5,1.5,2.5", "0.5,0.6,0.9"}) {
    SCOPED_TRACE(taps);
    testsupport::TempDir first, second;
    const std::string args = std::string(" --headless --level 1 --fps 300 --taps ") + taps;
    // Each run has its own folder, so the second does not start from the progress of the first.
    Outcome a = wobblet("--data-dir " + first.path().string() + args);
    Outcome b = wobblet("--data-dir " + second.path().string() + args);
    // The outputs must match byte for byte, so nothing in them may depend on the folder's name.
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(settings(first).dump(), settings(second).dump());
  }
}

TEST(HeadlessRun, AutoplayPlaysRoundsFromTheStoredLevelAndKeepsTheProgress) {
  testsupport::TempDir data;
  const std::string args = "--headless --autoplay --rounds 2 --data-dir " + data.path().string();
  Outcome first = wobblet(args);
  ASSERT_EQ(first.exitCode, 0) << first.out;
  // Two passed rounds move the stored level from 1 to 3; the second run takes it from 3 to 5.
  for (const char* line : {"level 1\n  taps: ", "  pass\n  stored: level 2,", "level 2\n", "stored: level 3,"})
    EXPECT_TRUE(contains(first.out, line)) << "missing \"" << line << "\" in\n" << first.out;
  Outcome second = wobblet(args);
  ASSERT_EQ(second.exitCode, 0) << second.out;
  // rfind with position 0 can match only at the very start, so nothing may be printed ahead of the
  // level.
  EXPECT_EQ(second.out.rfind("level 3\n", 0), 0u) << second.out;
  EXPECT_TRUE(contains(second.out, "stored: level 5,")) << second.out;
  EXPECT_FALSE(contains(second.out, "  fail\n")) << second.out;
}
