// Every input that once made a reader of outside input crash, hang or leak, replayed through
// the same entry the fuzzers use (tools/fuzz): each must now be read or refused cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "support/HostileData.h"

namespace {

namespace fs = std::filesystem;

using Reader = void (*)(std::string_view);

struct FuzzedReader {
  const char* name;  // its folder under tests/fuzz/regressions
  Reader read;
};

const FuzzedReader kReaders[] = {
    {"dataFile", [](std::string_view b) { fuzzing::dataFile(b); }},
    {"settingsDocument", fuzzing::settingsDocument},
    {"remoteConfigAnswer", [](std::string_view b) { fuzzing::remoteConfigAnswer(b); }},
    {"emailTest", [](std::string_view b) { fuzzing::emailTest(b); }},
};

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class FuzzRegressions : public testing::TestWithParam<FuzzedReader> {};

TEST_P(FuzzRegressions, EveryFoundInputIsReadOrRefusedCleanly) {
  const fs::path folder = fs::path(WOBBLET_SOURCE_DIR) / "tests/fuzz/regressions" / GetParam().name;
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_NO_THROW(GetParam().read(bytesOf(entry.path())));
  }
}

// What a fuzzer tries first, kept here so each entry is known to work on ordinary input too.
TEST_P(FuzzRegressions, EmptyAndOddInputIsReadOrRefusedCleanly) {
  for (const std::string& bytes : std::vector<std::string>{"", "{", "[]", "null", std::string(1, '\0'), "{\"a\":1e400}",
                                                           std::string(3000, '['), "\xff\xfe\xfd"}) {
    EXPECT_NO_THROW(GetParam().read(bytes)) << bytes.substr(0, 20);
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressions, testing::ValuesIn(kReaders),
                         [](const testing::TestParamInfo<FuzzedReader>& info) { return std::string(info.param.name); });

TEST(FuzzedDataFile, TheGamesOwnFilesLoadThroughTheFuzzEntry) {
  // The seeds the data-file fuzzer starts from: every template, scene and level of the game.
  int files = 0;
  for (const char* folder : {"PW/PWPrefabs/Levels", "Scenes"})
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(WOBBLET_RESOURCES_BUILD) / folder))
      if (entry.path().extension() == ".json") {
        ++files;
        EXPECT_TRUE(fuzzing::dataFile(bytesOf(entry.path()))) << entry.path();
      }
  EXPECT_GT(files, 0);
}

TEST(FuzzedDataFile, DeeplyNestedChildrenAreRefused) {
  EXPECT_FALSE(fuzzing::dataFile(testsupport::nestedChildren(20000)));
}

TEST(FuzzedReaders, AcceptWhatTheGameAccepts) {
  EXPECT_TRUE(fuzzing::remoteConfigAnswer(R"({"adsEnabled": "true", "promo": "Play now"})"));
  EXPECT_FALSE(fuzzing::remoteConfigAnswer(R"({"adsEnabled": true})"));
  EXPECT_TRUE(fuzzing::emailTest("player@example.com"));
  EXPECT_FALSE(fuzzing::emailTest("player@"));
}

}  // namespace
