// What the game says when its data cannot be used: one plain line naming the path and what is
// wrong, and an exit code that is not 0 where the game cannot go on.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>

#include "support/GameBinary.h"
#include "support/TempResources.h"

namespace {

namespace fs = std::filesystem;

using testsupport::GameRun;
using testsupport::runGame;

// One way to damage the resources, and the run that should trip over it. The spoil function is
// called on a fresh folder before the game is launched, and the switches decide whether the game
// goes straight to a level or plays by itself.
struct Case {
  std::string name;
  std::function<void(const testsupport::TempResources&)> spoil;
  std::string switches;
  std::string expected;  // the line's words, after "wobblet: " and the path
};

}  // namespace

TEST(WhatTheGameSays, EachBrokenDataFolderOrFileIsOneLineNamingItAndTheGameStops) {
  const std::vector<Case> cases = {
      {"no resources folder", [](auto& r) { fs::remove_all(r.root()); }, "--headless --level 1 --taps 0.5",
       "is missing"},
      {"a file for the folder",
       [](auto& r) {
         fs::remove_all(r.root());
         // Opening the stream creates a plain file at the folder's old path, which works only
         // because the folder was removed just before.
         std::ofstream(r.root()) << "not a folder";
       },
       "--headless --level 1 --taps 0.5", "is not a folder"},
      {"a broken game scene on the way from the menu",
       [](auto& r) { r.write("Scenes/PWCore.json", "{\"objects\": ["); }, "--headless --autoplay --rounds 1",
       "Scenes/PWCore.json: malformed JSON"},
      {"a folder for the game scene", [](auto& r) { fs::remove(r.root() / "Scenes/PWCore.json"); fs::create_directories(r.root() / "Scenes/PWCore.json"); },
       "--headless --autoplay --rounds 1", "Scenes/PWCore.json: is a folder, not a file"},
      {"a level value out of range",
       [](auto& r) {
         auto level = nlohmann::json::parse(std::ifstream(r.root() / "PW/PWPrefabs/Levels/PWBITSL1.json"));
         // Zero is the edge of the allowed range, as the value must be above 0; the expected text
         // also pins the JSON path down to the component's index.
         level["components"][0]["bitMoveInSpeed"] = 0;
         r.writeJson("PW/PWPrefabs/Levels/PWBITSL1", level);
       },
       "--headless --level 1 --taps 0.5", "PW/PWPrefabs/Levels/PWBITSL1.json: /components/0/bitMoveInSpeed: must be above 0"},
      {"no bit template", [](auto& r) { fs::remove(r.root() / "PW/PWCore/Bit_Fab.json"); },
       "--headless --level 1 --taps 0.5", "level 1 cannot be played: no bit could be made from PW/PWCore/Bit_Fab"},
      {"no bit template, played by itself", [](auto& r) { fs::remove(r.root() / "PW/PWCore/Bit_Fab.json"); },
       "--headless --autoplay --rounds 1", "level 1 cannot be played"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both folders are made anew for each case, so neither the damage nor any saved progress
    // reaches the next one.
    testsupport::TempResources resources;
    testsupport::TempDir data;
    c.spoil(resources);
    const GameRun r = runGame(c.switches + " --resources " + resources.root().string() + " --data-dir " + data.path().string());
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("wobblet: "), std::string::npos) << r.out;
    // This has to come before the once-only check: with no match, find and rfind both return npos
    // and would compare equal.
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    // Said once, not once per frame or per caller.
    EXPECT_EQ(r.out.find(c.expected), r.out.rfind(c.expected)) << r.out;
  }
}

// Unlike the broken data above, a bad font must leave the exit code at 0. The run lasts 30 frames,
// so a message repeated on each frame would make the first and last match differ.
TEST(WhatTheGameSays, AFontThatCannotBeUsedIsSaidOnceAndTheGameGoesOn) {
  const std::string font = "Fonts/DejaVuSans-Bold.ttf";  // the labels of the game scene are bold
  struct FontCase {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* why;
  };
  // The second reason stops at the colon because more detail follows it in the output, and only
  // the fixed part is compared.
  const FontCase cases[] = {
      {"missing", [](const fs::path& f) { fs::remove(f); }, "(missing)"},
      {"corrupt", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "not a font"; }, "(not a font: "},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempResources resources;
    testsupport::TempDir data, frames;
    c.spoil(resources.root() / font);
    const GameRun r = runGame("--headless --level 1 --frames 30 --out " + frames.path().string() + " --resources " +
                              resources.root().string() + " --data-dir " + data.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Built from the full path in this case's temporary folder, so the message has to name the
    // very file that was spoiled.
    const std::string line = "wobblet: the font " + (resources.root() / font).string() + " cannot be used";
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(line), r.out.rfind(line)) << r.out;
    EXPECT_NE(r.out.find(c.why), std::string::npos) << r.out;
  }
}
