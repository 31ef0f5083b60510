// The level table and the templates the designer makes of it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/SourceTree.h"
#include "levels/LevelTemplate.h"
#include "support/TempResources.h"

namespace {

using leveldesign::LevelRow;

const std::filesystem::path kResources = WOBBLET_RESOURCES_BUILD;

// Binary mode keeps line endings as they are on disk, so the comparisons below are byte for byte.
// A file that fails to open comes out as empty text.
std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<LevelRow> parse(const std::string& text) {
  std::istringstream in(text);
  return leveldesign::parseLevelTable(in, "levels.txt");
}

TEST(LevelTable, ReadsEveryColumnOfARow) {
  const auto rows = parse(
      "# level bits radius speed dir flip speedto ringbits\n"
      "1 3 1.2 60 R - - -\n"
      "\n"
      "2 5 1.45 90.5 L flip 150 10,200.5  # a comment\n");
  // The comment line and the blank line make no row.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].bits, 3);
  EXPECT_FALSE(rows[0].goLeft);
  EXPECT_FALSE(rows[0].dirChange);
  EXPECT_FALSE(rows[0].speedChange.has_value());
  EXPECT_TRUE(rows[0].ringBits.empty());
  const LevelRow& b = rows[1];
  EXPECT_EQ(b.level, 2);
  // Lines count from 1 and include the comment and the blank one: header 1, first row 2, blank 3,
  // second row 4.
  EXPECT_EQ(b.line, 4);
  EXPECT_DOUBLE_EQ(b.radius, 1.45);
  EXPECT_DOUBLE_EQ(b.speed, 90.5);
  EXPECT_TRUE(b.goLeft);
  EXPECT_TRUE(b.dirChange);
  // With value_or a missing speed fails the comparison, where reading an empty optional would be
  // undefined.
  EXPECT_DOUBLE_EQ(b.speedChange.value_or(0.0), 150.0);
  EXPECT_EQ(b.ringBits, (std::vector<double>{10.0, 200.5}));
}

TEST(LevelTable, RefusesABadRowNamingItsLine) {
  const std::string header = "# header\n1 3 1.2 60 R - - -\n";
  struct Case {
    std::string row;
    std::string message;
  } cases[] = {
      {"2 3 1.2 60 R - -", "line 3: expected 8 columns"},
      {"2 three 1.2 60 R - - -", "line 3: bits \"three\" is not a whole number"},
      {"2 0 1.2 60 R - - -", "line 3: a level needs at least one bit"},
      {"2 3 2.5 60 R - - -", "line 3: radius 2.5 is outside 1.0 to 1.8"},
      {"2 3 1.2 fast R - - -", "line 3: speed \"fast\" is not a number"},
      {"2 3 1.2 -5 R - - -", "line 3: speed -5 is negative"},
      {"2 3 1.2 60 up - - -", "line 3: dir must be R or L"},
      {"2 3 1.2 60 R yes - -", "line 3: flip must be \"flip\" or \"-\""},
      {"2 3 1.2 60 R - 1x0 -", "line 3: speedto \"1x0\" is not a number"},
      {"2 3 1.2 60 R - - 10,x", "line 3: ring bit angle \"x\" is not a number"},
      {"2 3 1.2 60 R - - 10,400", "line 3: ring bit angle 400 is outside 0 to 360"},
      {"2 3 1.2 60 R - - 10,", "line 3: ring bit angles end with a comma"},
      {"2 3 1.2 60 R - - 10,14", "line 3: ring bits at 10 and 14 degrees touch"},
      {"2 3 1.2 60 R - - 2,358", "line 3: ring bits at 2 and 358 degrees touch"},
      {"3 3 1.2 60 R - - -", "line 3: level 3 out of order: expected level 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    try {
      parse(header + c.row + "\n");
      ADD_FAILURE() << "no error";
    } catch (const leveldesign::TableError& e) {
      // Looks for the message inside the whole text, so more may stand before or after it.
      EXPECT_NE(std::string(e.what()).find("levels.txt " + c.message), std::string::npos) << e.what();
    }
  }
}

TEST(LevelTable, AnEmptyTableIsAnError) { EXPECT_THROW(parse("# nothing here\n"), leveldesign::TableError); }

TEST(LevelTemplates, PlaceRingBitsAheadOfTheEntryInTheStartingDirection) {
  const auto rows = parse("1 2 1.5 80 R - - 90\n2 2 1.5 80 L flip 120 90\n");
  // Both rows have the same radius and ring angle. A quarter turn from the entry at z = -1.5
  // brings z to 0 and x to -1.5 going right or 1.5 going left; the height of 2.25 does not change.
  const auto right = leveldesign::levelTemplate(rows[0]);
  const auto left = leveldesign::levelTemplate(rows[1]);
  // Turning right (about +y) carries the entry point (0, -1.5) towards -x.
  EXPECT_EQ(right["children"][3]["position"], nlohmann::json::parse("[-1.5, 2.25, 0]"));
  EXPECT_EQ(left["children"][3]["position"], nlohmann::json::parse("[1.5, 2.25, 0]"));
  EXPECT_EQ(left["children"][3]["set"]["RotateAroundCirc"]["GoLeft"], true);
  EXPECT_EQ(left["children"][1]["position"], nlohmann::json::parse("[0, 2.25, -2.0]"));
  const auto& helper = left["components"][0];
  EXPECT_EQ(helper["DirChangeOnTap"], true);
  EXPECT_EQ(helper["SpeedChangeOnTap"], true);
  EXPECT_EQ(helper["SpeedChangeOnTapValue"], 120);
  // A "-" in the speedto column leaves the switch off, while the 120 of the other row turns it on
  // and becomes its value.
  EXPECT_EQ(right["components"][0]["SpeedChangeOnTap"], false);
}

// Makes all the templates again in a temporary folder and compares each with its committed file.
// An edit to levels.txt, or to the code that writes templates, fails here until the committed
// files are made again.
TEST(LevelTemplates, TheCommittedLevelsAreWhatTheTableMakes) {
  const auto rows = leveldesign::readLevelTable((support::kSourceTree / "tools/levels/levels.txt").string());
  ASSERT_EQ(rows.size(), 50u);
  testsupport::TempDir out("wobblet-levels");
  leveldesign::writeLevelTemplates(rows, out.path());
  for (const LevelRow& row : rows) {
    const std::string name = leveldesign::templateFileName(row.level);
    SCOPED_TRACE(name);
    const auto committed = kResources / "PW/PWPrefabs/Levels" / name;
    // Stops at the first missing file, since comparing its text would say less than this message.
    ASSERT_TRUE(std::filesystem::exists(committed)) << "run build/wobblet_levels";
    EXPECT_EQ(fileText(out.path() / name), fileText(committed)) << "run build/wobblet_levels";
  }
}

TEST(LevelTemplates, TheInstalledSolutionsAreTheToolsOnes) {
  EXPECT_EQ(fileText(kResources / "Levels/solutions.json"), fileText(support::kSourceTree / "tools/levels/solutions.json"))
      << "run build/wobblet_solve";
}

}  // namespace
