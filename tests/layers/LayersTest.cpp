/*
 * Reads the include lines of a source tree and checks them against a stack of folders, first for
 * the real src/ and then for a small tree written to a temporary folder. Both go the same way:
 * scanIncludes turns a root into a list of includes, and upwardIncludes or includeCycles turns
 * that list into lines of text, with no lines when the rules hold. The planted tree is rebuilt
 * before each of its tests, so a test may delete or rewrite its files.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "layers/IncludeRules.h"

namespace {

namespace fs = std::filesystem;

// How src/ stacks, ground floor first. A folder includes only folders on lower floors.
const layers::Stack kGameStack = {
    {"engine", "platform"}, {"state"},    {"feedback"}, {"views"},   {"loading"}, {"services"}, {"flow"},
    {"round"},              {"autoplay"}, {"menu"},     {"boot"},    {"session"}, {"desktop"},
};

// Puts the faults into one string, so that a failed comparison with "" prints them one to a line.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

TEST(Layers, EveryIncludeOfTheGameGoesDown) {
  const auto includes = layers::scanIncludes(fs::path(WOBBLET_SOURCE_DIR) / "src");
  // A wrong root would give an empty list, which passes the next check without anything having
  // been looked at.
  ASSERT_GT(includes.size(), 100u);
  EXPECT_EQ(joined(layers::upwardIncludes(includes, kGameStack)), "");
}

TEST(Layers, NoFilesOfTheGameIncludeEachOther) {
  const auto includes = layers::scanIncludes(fs::path(WOBBLET_SOURCE_DIR) / "src");
  EXPECT_EQ(joined(layers::includeCycles(includes)), "");
}

// A tree of three floors with one planted fault of each kind.
class PlantedTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's tree.
    root = fs::temp_directory_path() / ("wobblet-layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    write("low/Low.h", "#pragma once\n#include <string>\n");
    write("mid/Mid.h", "#pragma once\n#include \"low/Low.h\"\n");
    write("mid/Mid.cpp", "#include \"mid/Mid.h\"\n\n#include \"top/Top.h\"\n");
    write("top/Top.h", "#pragma once\n#include \"mid/Mid.h\"\n");
    write("side/Side.h", "#include \"mid/Mid.h\"\n");
    write("odd/Odd.h", "#include \"low/Low.h\"\n");
  }
  void TearDown() override { fs::remove_all(root); }
  void write(const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  }
  fs::path root;
  const layers::Stack stack = {{"low"}, {"mid", "side"}, {"top"}};
};

TEST_F(PlantedTree, NamesTheFileAndLineOfEachUpwardOrSidewaysInclude) {
  const auto faults = layers::upwardIncludes(layers::scanIncludes(root), stack);
  EXPECT_EQ(faults, (std::vector<std::string>{
                        "src/mid/Mid.cpp:3: mid includes top/Top.h, a folder above it",
                        "src/odd/Odd.h:1: folder 'odd' has no floor in the stack",
                        "src/side/Side.h:1: side includes mid/Mid.h, a folder beside it",
                    }));
}

TEST_F(PlantedTree, ACleanTreePasses) {
  fs::remove(root / "mid/Mid.cpp");
  fs::remove_all(root / "side");
  fs::remove_all(root / "odd");
  const auto includes = layers::scanIncludes(root);
  EXPECT_TRUE(layers::upwardIncludes(includes, stack).empty());
  EXPECT_TRUE(layers::includeCycles(includes).empty());
}

TEST_F(PlantedTree, FindsTwoHeadersThatIncludeEachOther) {
  write("low/Twin.h", "#include \"low/Low.h\"\n");
  write("low/Low.h", "#pragma once\n#include \"low/Twin.h\"\n");
  // Mid.cpp to Top.h to Mid.h is no cycle, since nothing includes Mid.cpp; the rewritten pair is
  // the one expected.
  const auto cycles = layers::includeCycles(layers::scanIncludes(root));
  ASSERT_EQ(cycles.size(), 1u);
  EXPECT_NE(cycles[0].find("low/Low.h -> low/Twin.h -> low/Low.h"), std::string::npos) << cycles[0];
}

}  // namespace
