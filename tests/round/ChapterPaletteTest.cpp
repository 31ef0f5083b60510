// Each chapter of ten levels has its own palette, made of the theme's colours, and all of it is
// data: the chapters document says which theme colour goes where.
#include "round/ChapterPalette.h"
#include "round/Chapters.h"
#include "round/RoundFixture.h"
#include "views/PWTheming.h"

#include <nlohmann/json.hpp>

namespace {

// Dereferences the parsed result without a check, so it is only for colour texts known to be
// valid.
glm::vec4 paletteHex(const char* text) { return *game::PWTheming::parseHtmlColour(text); }

class ChapterPaletteTest : public RoundFixture {
 protected:
  glm::vec4 colourOf(const char* tag) {
    auto o = session->engine().findWithTag(tag);
    return o->getComponent<engine::MeshRenderer>()->material->color;
  }
  // Runs one frame after the start, so the colours are read from a round that is under way.
  void playLevel(int n) {
    startStoredLevel(n);
    frame();
  }
};

// Compares red, green and blue only; alpha plays no part.
void expectPaletteColour(glm::vec4 actual, glm::vec4 expected) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "channel " << i;
}

}  // namespace

TEST_F(ChapterPaletteTest, TheDocumentSaysWhichThemeColourDressesWhatInEachChapter) {
  // Ten levels to a chapter and two chapters: level 3 falls in the first, level 14 in the second,
  // and level 25 would need a third.
  resources.writeJson("Json/PWChapters",
                      {{"levelsPerChapter", 10},
                       {"chapters",
                        {{{"palette", {{"wall", "colour4"}, {"floor", {{"colour", "colour1"}, {"towards", "colour2"}, {"amount", 0.5}}}}}},
                         {{"palette", {{"wall", "colour6"}, {"ring", "colour5"}, {"sky", "colour3"}}}}}}});
  playLevel(3);
  expectPaletteColour(colourOf("RearWall"), paletteHex("#E56161"));
  // An amount of 0.5 is halfway between the two colours. In red, F2 is 242 and 62 is 98, which
  // gives 170.
  expectPaletteColour(colourOf("Bar"), (paletteHex("#F2F4F9") + paletteHex("#626262")) * 0.5f);
  playLevel(14);
  expectPaletteColour(colourOf("RearWall"), paletteHex("#21C300"));
  expectPaletteColour(colourOf("CircCentreRef"), paletteHex("#FED715"));
  expectPaletteColour(session->engine().find<engine::Camera>()->background, paletteHex("#FFFFFF"));
  // Read from the material's own file, the colour the floor has without a palette.
  const glm::vec4 sceneFloor = session->engine().resources().loadMaterial("PW/Materials/BarBase")->color;
  expectPaletteColour(colourOf("Bar"), sceneFloor);  // a role the palette leaves out keeps the scene's look
  playLevel(25);  // in no chapter of this document
  expectPaletteColour(colourOf("RearWall"), session->engine().resources().loadMaterial("PW/Materials/WallBase")->color);
}

TEST_F(ChapterPaletteTest, TheShippedChaptersGiveEachOfTheFiveItsOwnWallAndFloor) {
  std::vector<std::pair<glm::vec4, glm::vec4>> seen;
  // The first level of each chapter; adding 9 below gives its last, so 1 is paired with 10 and 41
  // with 50.
  for (int level : {1, 11, 21, 31, 41}) {
    playLevel(level);
    const auto wall = colourOf("RearWall"), floor = colourOf("Bar");
    // Two chapters may share a wall or a floor colour, but not both.
    for (const auto& [w, f] : seen) EXPECT_FALSE(w == wall && f == floor) << "level " << level << " repeats a palette";
    seen.emplace_back(wall, floor);
    // Every level of a chapter wears it.
    playLevel(level + 9);
    EXPECT_EQ(colourOf("RearWall"), wall);
    EXPECT_EQ(colourOf("Bar"), floor);
  }
}

TEST_F(ChapterPaletteTest, ABrokenDocumentIsOneLineAndTheScenesOwnLook) {
  // The documents go wrong at different depths: text that is no JSON, an array in place of an
  // object, an unknown theme colour, an amount of 2, chapters of no levels, and a hint title that
  // is a number.
  for (const char* text : {"not json", "[]", R"({"chapters": [{"palette": {"wall": "colour11"}}]})",
                           R"({"chapters": [{"palette": {"wall": {"colour": "colour1", "amount": 2}}}]})",
                           R"({"levelsPerChapter": 0, "chapters": []})", R"({"chapters": [{"hint": {"title": 3}}]})"}) {
    SCOPED_TRACE(text);
    resources.write("Json/PWChapters.json", text);
    logLines.clear();
    store = engine::Store::inMemory();  // a round from outside the game: only the palette reads it
    playLevel(11);
    expectPaletteColour(colourOf("RearWall"), session->engine().resources().loadMaterial("PW/Materials/WallBase")->color);
    // Exactly one line may name the document. None would hide the fault, and several would mean
    // that it is reported again and again.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("Json/PWChapters.json") != std::string::npos; }),
              1);
  }
}

TEST(Chapters, LevelsFallIntoChaptersOfTheirSize) {
  std::string problem;
  const auto chapters = game::Chapters::parse(
      nlohmann::json::parse(R"({"levelsPerChapter": 10, "chapters": [{}, {}, {}, {}, {}]})"), problem);
  // parse reports trouble through this text, so an empty one means that the document was accepted.
  EXPECT_EQ(problem, "");
  // Levels count from 1 and chapters from 0: level 10 still gives (10 - 1) / 10 = 0, and level 11
  // gives 1. Levels below 1 or above 50 have no chapter.
  const std::pair<int, std::optional<int>> cases[] = {{0, std::nullopt}, {1, 0}, {10, 0}, {11, 1}, {41, 4}, {50, 4}, {51, std::nullopt}, {-3, std::nullopt}};
  for (const auto& [level, chapter] : cases) EXPECT_EQ(chapters.chapterOf(level), chapter) << "level " << level;
}
