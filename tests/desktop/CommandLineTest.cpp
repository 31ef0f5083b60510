/*
 * Feeds word lists to the command line parser and checks what comes back, first inside the test
 * process and then through the built game. parseSwitches turns a list into argc and argv and
 * gathers options, exit code and error text in a Parsed. The parameterised test reads a table of
 * refusals, each row holding the words and a piece of the message they must cause. The tests after
 * it check accepted values, defaults and the help text. The last two start the real binary, where
 * the exit code, the printed text and the folder left behind are the only evidence.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "support/GameBinary.h"
#include "support/TempResources.h"

namespace {

// What one call of the parser left behind. options is empty when the game should not go on, which
// covers both a refusal and --help, so exitCode is needed to tell them apart. It starts at -1, a
// value no test expects, so a parser that forgot to set it is noticed.
struct Parsed {
  std::optional<desktop::Options> options;
  int exitCode = -1;
  std::string errors;
};

Parsed parseSwitches(std::vector<std::string> words) {
  // Parsing starts after the program name, so the list needs a word in front or its first switch
  // would be taken for that name.
  words.insert(words.begin(), "wobblet");
  std::vector<char*> argv;
  // The pointers lead into the strings of this local copy, so they are taken after the insert,
  // which moves the strings, and the vector must not change again until the parser returns.
  for (auto& w : words) argv.push_back(w.data());
  Parsed parsed;
  std::ostringstream errors;
  parsed.options = desktop::parseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.exitCode, errors);
  parsed.errors = errors.str();
  return parsed;
}

struct BadSwitches {
  std::vector<std::string> words;
  std::string said;  // a part of the one line the game prints
};

class CommandLineRefuses : public testing::TestWithParam<BadSwitches> {};

TEST_P(CommandLineRefuses, WithOneClearLineAndExitCodeTwo) {
  const Parsed parsed = parseSwitches(GetParam().words);
  // No options may come back with a refusal, not even those read correctly before the bad word.
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, desktop::kBadSwitches);
  EXPECT_NE(parsed.errors.find("wobblet: "), std::string::npos) << parsed.errors;
  EXPECT_NE(parsed.errors.find(GetParam().said), std::string::npos) << parsed.errors;
}

// Rows with a long text pin the whole explanation, those with a short one only the part that
// matters. "--fps 0" and "--fps nan" show two kinds of refusal: 0 is a number outside 1 to 1000
// and is repeated as such, while nan is not accepted as a number at all. 1e400 belongs to the
// second kind because a double ends near 1.8e308. The twenty nines do not fit in 64 bits and must
// still end in the range message instead of wrapping round to some valid level.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineRefuses,
    testing::Values(
        // numbers are decimal text, nothing else
        BadSwitches{{"--level", "0x10"}, "--level: expected a whole number from 1 to 1000 in decimal digits, got \"0x10\""},
        BadSwitches{{"--level", "8.5"}, "in decimal digits"},
        BadSwitches{{"--level", "-3"}, "in decimal digits"},
        BadSwitches{{"--level", "1001"}, "--level: expected a whole number from 1 to 1000, got 1001"},
        BadSwitches{{"--level", "99999999999999999999"}, "from 1 to 1000"},
        BadSwitches{{"--rounds", "1e3"}, "--rounds: expected a whole number"},
        BadSwitches{{"--width", "0640x"}, "--width: expected a whole number"},
        // no number that is not a number
        BadSwitches{{"--fps", "nan"}, "--fps: expected a finite decimal number from 1 to 1000, got \"nan\""},
        BadSwitches{{"--fps", "inf"}, "--fps: expected a finite decimal number"},
        BadSwitches{{"--fps", "-inf"}, "--fps: expected a finite decimal number"},
        BadSwitches{{"--fps", "1e400"}, "--fps: expected a finite decimal number"},
        BadSwitches{{"--fps", "0x3c"}, "--fps: expected a finite decimal number"},
        BadSwitches{{"--fps", "0"}, "--fps: expected a number from 1 to 1000, got 0"},
        BadSwitches{{"--max-seconds", "NaN"}, "--max-seconds: expected a finite decimal number"},
        BadSwitches{{"--taps", "0.5,nan,2"}, "--taps: expected a finite decimal number"},
        BadSwitches{{"--taps", "0.5,1s"}, "--taps: expected a finite decimal number"},
        BadSwitches{{"--touch", "nan:10:20"}, "--touch: expected T:X:Y in decimal numbers"},
        BadSwitches{{"--touch", "1:10"}, "--touch: expected T:X:Y"},
        BadSwitches{{"--drag", "1:0:0:10:10:inf"}, "--drag: expected T:X1:Y1:X2:Y2:S"},
        BadSwitches{{"--drag", "1:0:0:10:10:0"}, "with S > 0"},
        // taps in the order they are played
        BadSwitches{{"--taps", "1.5,0.5"}, "--taps: the times must be in order, earliest first, but 0.5 comes after 1.5"},
        // a switch left without its value takes no other switch as its value
        BadSwitches{{"--data-dir", "--headless"}, "--data-dir: needs a value, but the next word is the switch --headless"},
        BadSwitches{{"--resources", "--log"}, "--resources: needs a value, but the next word is the switch --log"},
        BadSwitches{{"--level", "--headless"}, "--level: needs a value, but the next word is the switch --headless"},
        BadSwitches{{"--fps", "-h"}, "--fps: needs a value, but the next word is the switch -h"},
        BadSwitches{{"--config-url", "--autoplay"}, "--config-url: needs a value"},
        BadSwitches{{"--platform", "--debug"}, "--platform: needs a value"},
        BadSwitches{{"--headless", "--data-dir"}, "--data-dir"},
        // empty paths are not the default
        BadSwitches{{"--data-dir", ""}, "--data-dir: expected a path, got an empty text"},
        BadSwitches{{"--resources", ""}, "--resources: expected a path, got an empty text"},
        BadSwitches{{"--out", ""}, "--out: expected a path, got an empty text"},
        BadSwitches{{"--config-url", ""}, "--config-url: the address must start with"},
        // and what was always refused still is, with the same exit code
        BadSwitches{{"--platform", "amiga"}, "--platform"},
        BadSwitches{{"--no-such-switch"}, "--no-such-switch"}),
    [](const testing::TestParamInfo<BadSwitches>& info) {
      // GoogleTest allows only letters, digits and underscores in these names and wants them
      // unique. The words "--level" and "8.5" of row 1 become "__level8_5_1"; the index at the end
      // keeps two rows apart even when their words flatten to the same text. The cast is needed
      // because isalnum is undefined for a negative char.
      std::string name;
      for (const std::string& word : info.param.words)
        for (char c : word) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name + "_" + std::to_string(info.index);
    });

TEST(CommandLine, ReadsNumbersAsDecimalWhateverTheirLeadingZeros) {
  // Read as octal, 010 would be 8 and 0640 would be 416, so these two values tell the bases apart;
  // 007 is 7 in both and only shows that the zeros are accepted.
  const Parsed parsed = parseSwitches({"--level", "010", "--rounds", "007", "--width", "0640", "--fps", "030.5"});
  ASSERT_TRUE(parsed.options) << parsed.errors;
  EXPECT_EQ(parsed.options->level, 10);
  EXPECT_EQ(parsed.options->rounds, 7);
  EXPECT_EQ(parsed.options->width, 640);
  EXPECT_FLOAT_EQ(parsed.options->fps, 30.5f);
  EXPECT_TRUE(parsed.errors.empty());
}

TEST(CommandLine, KeepsWellFormedValues) {
  // The repeated 0.5 shows that tap times may be equal and only a step backwards is refused. 1e1
  // is fine for --max-seconds, which takes a decimal number, though an exponent is refused for the
  // whole number of --rounds.
  const Parsed parsed = parseSwitches({"--data-dir", "save", "--taps", "0.5,0.5,1.25", "--touch", "1:2.5:3", "--drag",
                                       "2:10:20:30:40:0.25", "--out", "shots", "--max-seconds", "1e1"});
  ASSERT_TRUE(parsed.options) << parsed.errors;
  EXPECT_EQ(parsed.options->dataDir, std::filesystem::path("save"));
  EXPECT_EQ(parsed.options->taps, (std::vector<double>{0.5, 0.5, 1.25}));
  ASSERT_EQ(parsed.options->touches.size(), 1u);
  EXPECT_FLOAT_EQ(parsed.options->touches[0].x, 2.5f);
  ASSERT_EQ(parsed.options->drags.size(), 1u);
  EXPECT_FLOAT_EQ(parsed.options->drags[0].at, 2.f);
  EXPECT_FLOAT_EQ(parsed.options->drags[0].x2, 30.f);
  EXPECT_FLOAT_EQ(parsed.options->drags[0].seconds, 0.25f);
  EXPECT_EQ(parsed.options->out, std::filesystem::path("shots"));
  EXPECT_FLOAT_EQ(parsed.options->maxSeconds, 10.f);
}

TEST(CommandLine, LeftOutPathsAreTheDefaults) {
  const Parsed parsed = parseSwitches({"--headless"});
  ASSERT_TRUE(parsed.options) << parsed.errors;
  // Compared with the function's own answer, not a fixed path, so the test holds whatever folder
  // the machine yields.
  EXPECT_EQ(parsed.options->dataDir, desktop::defaultDataDir());
  EXPECT_EQ(parsed.options->out, std::filesystem::path("frames"));
}

TEST(CommandLine, HelpIsNoError) {
  // Help goes to standard output and not to the error stream handed to the parser, so it has to be
  // captured here. The capture ends before the checks so that their own messages are printed
  // normally.
  testing::internal::CaptureStdout();
  const Parsed parsed = parseSwitches({"--help"});
  const std::string help = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 0);
  EXPECT_NE(help.find("--data-dir"), std::string::npos);
}

// The same through the built game, from a folder of its own: nothing is played or made.
TEST(CommandLineOfTheGame, RefusesBadSwitchesWithExitCodeTwoAndMakesNothing) {
  const testsupport::TempDir cwd("wobblet-switches");
  // Goes in front of the game's command in the shell. The paths in the cases are relative, so a
  // folder made by mistake, such as one called "--headless" in the first case, would land in this
  // directory where is_empty finds it. The quotes keep a path with spaces in one piece.
  const std::string inCwd = "cd '" + cwd.path().string() + "' &&";
  const std::pair<std::string, std::string> cases[] = {
      {"--data-dir --headless --level 1 --taps 0.5", "--data-dir: needs a value, but the next word is the switch --headless"},
      {"--headless --fps nan --data-dir d", "--fps: expected a finite decimal number"},
      {"--headless --level 1 --taps 2,1 --data-dir d", "--taps: the times must be in order"},
      {"--headless --data-dir ''", "--data-dir: expected a path, got an empty text"},
  };
  for (const auto& [switches, said] : cases) {
    const testsupport::GameRun run = testsupport::runGame(switches, inCwd);
    EXPECT_EQ(run.exitCode, 2) << switches << "\n" << run.out;
    EXPECT_NE(run.out.find(said), std::string::npos) << switches << "\n" << run.out;
    // The cases share one folder, so something left by an earlier case also fails those after it.
    EXPECT_TRUE(std::filesystem::is_empty(cwd.path())) << switches;
  }
}

TEST(CommandLineOfTheGame, PlaysLevelTenForZeroOneZero) {
  const testsupport::TempDir data("wobblet-switches-data");
  const testsupport::GameRun run =
      testsupport::runGame("--headless --level 010 --taps 0.5 --max-seconds 1 --data-dir '" + data.path().string() + "'");
  // An octal reading would have played level 8. The data folder is a temporary one, so the run
  // neither reads nor changes a player's own save.
  EXPECT_NE(run.out.find("level 10:"), std::string::npos) << run.out;
}

}  // namespace
