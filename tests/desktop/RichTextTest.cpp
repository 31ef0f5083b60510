/*
 * Checks how parseRichText splits a string into lines of styled runs, given a flag that turns tags
 * on and a base colour, size and boldness. One test runs a table of single-line inputs with tags
 * on; the other turns tags off, starts from bold and splits at a new line.
 */
#include <gtest/gtest.h>

#include "desktop/RichText.h"

using desktop::parseRichText;

namespace {
const glm::vec4 kInk{0.1f, 0.2f, 0.3f, 1.f};
}

TEST(RichText, TagsStyleTheirRunsAndNest) {
  struct Case {
    std::string text;
    std::vector<std::tuple<std::string, bool, float, glm::vec4>> runs;  // text, bold, size, colour
  };
  const glm::vec4 red{1.f, 0.f, 0.f, 1.f};
  // A tag that isn't known, or whose value can't be read, stays in the text along with its closing
  // tag. Eight hex digits end in the alpha, so 80 gives 128/255.
  const std::vector<Case> cases = {
      {"plain", {{"plain", false, 40.f, kInk}}},
      {"a <b>bold</b> word", {{"a ", false, 40.f, kInk}, {"bold", true, 40.f, kInk}, {" word", false, 40.f, kInk}}},
      {"<color=#ff0000>red <size=80>big</size></color>", {{"red ", false, 40.f, red}, {"big", false, 80.f, red}}},
      {"<b><color=#ff000080>x</color></b>", {{"x", true, 40.f, {1.f, 0.f, 0.f, 128.f / 255.f}}}},
      {"<i>kept</i>", {{"<i>kept</i>", false, 40.f, kInk}}},
      {"<size=abc>kept</size>", {{"<size=abc>kept</size>", false, 40.f, kInk}}},
      {"1 < 2", {{"1 < 2", false, 40.f, kInk}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto lines = parseRichText(c.text, true, kInk, 40.f, false);
    // Stops the test before lines[0] is indexed on a wrong count.
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
      EXPECT_EQ(lines[0][i].text, std::get<0>(c.runs[i]));
      EXPECT_EQ(lines[0][i].bold, std::get<1>(c.runs[i]));
      EXPECT_FLOAT_EQ(lines[0][i].size, std::get<2>(c.runs[i]));
      EXPECT_EQ(lines[0][i].color, std::get<3>(c.runs[i]));
    }
  }
}

TEST(RichText, WithoutRichTextTagsAreTextAndNewLinesSplitLines) {
  auto lines = parseRichText("<b>one</b>\ntwo", false, kInk, 40.f, true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0][0].text, "<b>one</b>");
  EXPECT_TRUE(lines[0][0].bold);
  EXPECT_EQ(lines[1][0].text, "two");
}
