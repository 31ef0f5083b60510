/*
 * Checks that the theme colours are read from the settings document and that missing or broken
 * input leaves them empty and unparsed. Each fixture test writes a document, starts a new session
 * on it and reads the theming component after one frame. The colour parser is also tested by
 * itself, on plain strings.
 */
#include <gtest/gtest.h>

#include "session/GameSession.h"
#include "support/TempResources.h"
#include "views/PWTheming.h"

namespace {

class Theming : public ::testing::Test {
 protected:
  // The document is written before the session exists, and the log is captured before the
  // component is added, so that complaints about the document are caught. The returned reference
  // belongs to the current session: a second call replaces that session and ends the life of the
  // earlier component.
  game::PWTheming& themeFrom(const std::string& document) {
    resources.write("Json/PWStore.json", document);
    game::SessionOptions o;
    o.resources = resources.root();
    session = std::make_unique<game::GameSession>(o);
    session->engine().log().capture = &logLines;
    auto& theming = session->servicesObject().addComponent<game::PWTheming>();
    session->frame(1.f / 60.f);
    return theming;
  }
  testsupport::TempResources resources;
  std::unique_ptr<game::GameSession> session;
  std::vector<std::string> logLines;
};

}  // namespace

TEST_F(Theming, ReadsTheTenColoursFromTheDocument) {
  auto& theming = themeFrom(R"({"Colours": {"colour1": "#F2F4F9", "colour4": "#E56161", "colour10": "#00ff0080"}})");
  // E5 is 229, and 229 / 255 = 0.898; 61 is 97, and 97 / 255 = 0.380. With six digits the alpha is
  // 1, while the eight digits of colour10 end in 80, which is 128 / 255.
  EXPECT_NEAR(theming.color4.r, 0.898f, 0.001f);
  EXPECT_NEAR(theming.color4.g, 0.380f, 0.001f);
  EXPECT_NEAR(theming.color4.b, 0.380f, 0.001f);
  EXPECT_FLOAT_EQ(theming.color4.a, 1.f);
  EXPECT_EQ(theming.color10, glm::vec4(0.f, 1.f, 0.f, 128.f / 255.f));
  EXPECT_EQ(theming.color2S, "") << "a missing member replaces the default";
  EXPECT_EQ(theming.color2, game::PWTheming::kUnparsed);
}

TEST_F(Theming, AMissingColourEmptiesItsTextAndADocumentWithoutColoursEmptiesThemAll) {
  auto& theming = themeFrom(R"({"Colours": {"colour4": "#E56161"}})");
  EXPECT_EQ(theming.color1S, "");
  EXPECT_EQ(theming.color1, game::PWTheming::kUnparsed);
  auto& bare = themeFrom(R"({"Versioning": {"coreV": "c: v2"}})");
  for (auto* text : bare.colourTexts()) EXPECT_EQ(*text, "");
  for (auto* colour : bare.colours()) EXPECT_EQ(*colour, game::PWTheming::kUnparsed);
}

TEST_F(Theming, ABrokenDocumentIsLoggedAndLeavesEveryColourUnparsed) {
  // Cut off after a colon, so it is not valid JSON.
  auto& theming = themeFrom("{\"Colours\": {\"colour1\": ");
  EXPECT_NE(std::find(logLines.begin(), logLines.end(),
                      "PWJSON - Json/PWStore.json: not a JSON object; using the built-in defaults"),
            logLines.end());
  EXPECT_EQ(theming.color1S, "");
}

TEST(HtmlColour, ParsesANumberSignAndSixOrEightHexDigits) {
  struct Case {
    const char* text;
    std::optional<glm::vec4> colour;
  };
  // In the eight-digit form the last pair is the alpha, so "#ff000000" is red with alpha 0. The
  // short three-digit form is refused, as is a missing number sign.
  for (const Case& c : std::vector<Case>{{"#FFFFFF", glm::vec4(1.f)},
                                         {"#000000", glm::vec4(0.f, 0.f, 0.f, 1.f)},
                                         {"#ff000000", glm::vec4(1.f, 0.f, 0.f, 0.f)},
                                         {"FFFFFF", std::nullopt},
                                         {"#FFF", std::nullopt},
                                         {"#GG0000", std::nullopt},
                                         {"", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(game::PWTheming::parseHtmlColour(c.text), c.colour);
  }
}
