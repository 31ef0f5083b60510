// Dialog cards with rounded corners and a soft shadow, glyph icons on buttons, and titles in
// the display font, drawn off-screen at half the reference size on a grey ground.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "RasterTarget.h"
#include "desktop/CanvasDrawer.h"
#include "desktop/IconBook.h"
#include "desktop/Rasteriser.h"
#include "desktop/SdlSystems.h"
#include "desktop/SoftShadow.h"
#include "engine/render/Renderers.h"
#include "engine/ui/DropShadow.h"
#include "engine/ui/Layout.h"
#include "engine/ui/VectorIcon.h"
#include "session/GameSession.h"

namespace {

// Mid grey leaves room both ways: white card paint reads brighter than the ground and a shadow
// darker, so one channel tells them apart.
constexpr Uint8 kGround = 128;

class CardDrawing : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540, kHeight = 960;  // half of the reference screen

  // Builds a session with one empty canvas; the tests hang their objects below it and then call
  // draw for a picture of the moment.
  CardDrawing() {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    game::SessionOptions options;
    options.resources = WOBBLET_RESOURCES_BUILD;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    session = std::make_unique<game::GameSession>(options);
    canvas = &session->engine().createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
  }
  // A white panel of this size (reference units) in the middle of the screen.
  engine::SceneObject& panel(glm::vec2 size, float cornerRadius) {
    auto& o = session->engine().createObject("Panel", canvas);
    o.addComponent<engine::LayoutRect>().size = size;
    auto& image = o.addComponent<engine::Image>();
    image.color = {1.f, 1.f, 1.f, 1.f};
    image.cornerRadius = cornerRadius;
    return o;
  }
  // Runs a frame first, so that changes made to the components since the last picture are taken
  // up, then paints the canvas on plain ground. The drawer is new for each picture, so nothing it
  // holds carries over from one to the next.
  void draw(RasterTarget& target) {
    session->frame(1.f / 60.f);
    desktop::Rasteriser raster(target.surface());
    raster.clear({kGround, kGround, kGround, 255});
    desktop::CanvasDrawer drawer(session->engine().resources().root());
    drawer.draw(raster, session->engine());
  }
  // Counts pixels that differ at all in red, green or blue, from x0, y0 up to but not including
  // x1, y1. Comparing two pictures this way avoids naming exact colours for smoothed edges.
  int differingPixels(const RasterTarget& a, const RasterTarget& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const SDL_Color p = a.at(x, y), q = b.at(x, y);
        if (p.r != q.r || p.g != q.g || p.b != q.b) ++n;
      }
    return n;
  }

  // Declared before the session, so it is destroyed after it and SDL stays up for as long as the
  // session lives.
  std::shared_ptr<desktop::SdlSystems> sdl;
  std::unique_ptr<game::GameSession> session;
  engine::SceneObject* canvas = nullptr;
};

}  // namespace

// The card spans x 120..420, y 330..630 on screen (600 x 600 reference units, radius 50 px).
TEST_F(CardDrawing, ARoundedCardLeavesItsCornersClearAndCastsAShadowBelowIt) {
  auto& card = panel({600.f, 600.f}, 100.f);
  auto& shadow = card.addComponent<engine::DropShadow>();
  // Negative y is downward, and 30 reference units are 15 pixels here, so the shadow's lower edge
  // lies near y 645. Row 640 is still under it, row 660 is in its fading rim, and row 760 is well
  // clear.
  shadow.offset = {0.f, -30.f};
  shadow.softness = 40.f;
  shadow.color = {0.f, 0.f, 0.f, 0.5f};
  RasterTarget withShadow(kWidth, kHeight);
  draw(withShadow);

  EXPECT_EQ(withShadow.at(270, 480).r, 255) << "the card's middle";
  EXPECT_EQ(withShadow.at(125, 480).r, 255) << "just inside its left edge";
  // Just inside the bounding box at the top corners the card is cut away: the ground (with at
  // most a trace of the shadow, which lies lower) shows there.
  for (auto [x, y] : {std::pair{121, 331}, std::pair{418, 331}, std::pair{121, 628}, std::pair{418, 628}}) {
    SCOPED_TRACE(::testing::Message() << x << "," << y);
    // The rounding's centre at the top left is (170, 380). The point (121, 331) is 49 pixels from
    // it both ways, about 69 in all and beyond the radius of 50, so it is outside the card.
    EXPECT_LE(withShadow.at(x, y).r, kGround) << "no card paint in the corner";
  }
  EXPECT_GT(withShadow.at(121, 331).r, kGround - 20) << "the top corner is nearly bare ground";
  // Below the card the shadow darkens the ground, fading with the distance.
  const int under = withShadow.at(270, 640).r, further = withShadow.at(270, 660).r;
  // Black at half strength would take the ground from 128 to about 64. The bound of 103 leaves
  // room for the softening near the edge.
  EXPECT_LT(under, kGround - 25);
  EXPECT_GT(further, under);
  EXPECT_LT(further, kGround);
  EXPECT_EQ(withShadow.at(270, 760).r, kGround) << "far from the card the ground is untouched";
  EXPECT_EQ(withShadow.at(10, 10).r, kGround);

  card.getComponent<engine::DropShadow>()->setEnabled(false);
  RasterTarget plain(kWidth, kHeight);
  draw(plain);
  EXPECT_EQ(plain.at(270, 640).r, kGround) << "without its shadow the card darkens nothing";
  // The compared block keeps clear of the rounded corners and the smoothed edges, where the shadow
  // may show through; inside it the opaque card must hide the shadow completely.
  EXPECT_EQ(differingPixels(withShadow, plain, 172, 332, 368, 628), 0) << "the card itself is drawn the same";
}

TEST_F(CardDrawing, AGlyphDrawsOnItsButtonAndAnUnknownOneDrawsNothing) {
  auto& button = panel({200.f, 200.f}, 40.f);  // x 220..320, y 430..530
  button.getComponent<engine::Image>()->color = {0.2f, 0.2f, 0.35f, 1.f};
  // The button is drawn before it has a glyph, as the ground against which the later pictures are
  // compared.
  RasterTarget plain(kWidth, kHeight);
  draw(plain);

  auto& glyph = session->engine().createObject("Glyph", &button);
  auto& rect = glyph.addComponent<engine::LayoutRect>();
  // Anchored to all four sides of the button, with a negative size that shrinks it: 200 - 40 = 160
  // units, or 80 pixels, which leaves 10 pixels free on each side.
  rect.anchorMin = {0.f, 0.f};
  rect.anchorMax = {1.f, 1.f};
  rect.size = {-40.f, -40.f};
  auto& icon = glyph.addComponent<engine::VectorIcon>();
  for (const char* name : {"settings", "share", "board", "sound", "friends", "camera", "bubble", "note", "screen"}) {
    SCOPED_TRACE(name);
    icon.glyph = name;
    RasterTarget drawn(kWidth, kHeight);
    draw(drawn);
    const int changed = differingPixels(drawn, plain, 220, 430, 320, 530);
    EXPECT_GT(changed, 600) << "a glyph covers a good part of its button";
    EXPECT_LT(changed, 100 * 100 - 2000) << "and leaves the button showing round it";
    // The strips above and below the button are compared over the full width, leaving five rows
    // next to it out of the count.
    EXPECT_EQ(differingPixels(drawn, plain, 0, 0, kWidth, 425) + differingPixels(drawn, plain, 0, 535, kWidth, kHeight), 0)
        << "nothing outside the button";
  }
  // The icon component stays in place with a name the book lacks, so the whole screen has to match
  // the button without a glyph.
  icon.glyph = "no such glyph";
  RasterTarget unknown(kWidth, kHeight);
  draw(unknown);
  EXPECT_EQ(differingPixels(unknown, plain, 0, 0, kWidth, kHeight), 0);
}

TEST_F(CardDrawing, ATitleInTheDisplayFontIsSetInAFaceOfItsOwn) {
  auto& title = session->engine().createObject("Title", canvas);
  title.addComponent<engine::LayoutRect>().size = {900.f, 200.f};
  auto& label = title.addComponent<engine::TextLabel>();
  label.text = "WOBBLET";
  label.fontSize = 110.f;
  // The first picture is taken before a font is named and serves as the body face; text and size
  // stay the same, so later differences come from the face alone.
  RasterTarget body(kWidth, kHeight);
  draw(body);
  label.font = "display";
  RasterTarget display(kWidth, kHeight);
  draw(display);
  // The title's box is 100 pixels high about the middle, rows 430 to 529, and the compared band
  // adds ten rows on either side.
  EXPECT_GT(differingPixels(display, body, 0, 420, kWidth, 540), 500);
  label.font = "no such face";
  RasterTarget fallback(kWidth, kHeight);
  draw(fallback);
  EXPECT_EQ(differingPixels(fallback, body, 0, 0, kWidth, kHeight), 0) << "any other face is the body font";
}

TEST(IconBook, ShapesAreSmoothAtTheirEdgesAndCutsClearWhatCameBefore) {
  // Shapes are given in a box of 100 by 100 and drawn at 50, so the numbers halve: the dot is
  // centred at (25, 25) with a radius of 20. Order matters, as a cut clears only what was drawn
  // before it.
  const auto book = desktop::IconBook::parse(R"({"glyphs": {
      "dot": [{"circle": [50, 50, 40]}],
      "donut": [{"circle": [50, 50, 40]}, {"circle": [50, 50, 20], "cut": true}],
      "bar": [{"line": [20, 50, 80, 50], "width": 20}],
      "wedge": [{"polygon": [0, 0, 100, 0, 0, 100]}]}})");
  const auto dot = desktop::IconBook::rasterise(book.at("dot"), 50);
  auto at = [](const desktop::AlphaMask& m, int x, int y) { return m.coverage[static_cast<size_t>(y) * m.width + x]; };
  EXPECT_EQ(at(dot, 25, 25), 255);
  EXPECT_EQ(at(dot, 1, 1), 0);
  int partial = 0;
  for (Uint8 c : dot.coverage) partial += c > 0 && c < 255;
  // A rim of radius 20 is about 126 pixels long, so a smoothed edge gives far more than 40 partly
  // covered pixels and a hard one none.
  EXPECT_GT(partial, 40) << "the rim is smoothed";
  const auto donut = desktop::IconBook::rasterise(book.at("donut"), 50);
  EXPECT_EQ(at(donut, 25, 25), 0) << "the hole is cut";
  // Row 8 is 17 pixels above the centre, between the hole's radius of 10 and the outer 20.
  EXPECT_EQ(at(donut, 25, 8), 255) << "the ring stays";
  const auto bar = desktop::IconBook::rasterise(book.at("bar"), 50);
  EXPECT_EQ(at(bar, 25, 25), 255);
  EXPECT_EQ(at(bar, 25, 10), 0);
  // The line runs from x 10 to 40 and its round ends add half the width, 5 pixels, so the bar
  // starts at x 5.
  EXPECT_EQ(at(bar, 2, 25), 0) << "round ends stop short of the box";
  const auto wedge = desktop::IconBook::rasterise(book.at("wedge"), 50);
  // The slanted side is where x + y = 50: 5 + 5 lies inside it, 45 + 45 beyond.
  EXPECT_EQ(at(wedge, 5, 5), 255);
  EXPECT_EQ(at(wedge, 45, 45), 0);
}

// Each case pairs a book with a part of the message expected for it, so the rest of the wording
// may change freely.
TEST(IconBook, ABrokenBookIsRefusedWithWhatIsWrong) {
  struct Case {
    const char* text;
    const char* says;
  };
  for (const Case& c : std::vector<Case>{{"not json", "parse"},
                                         {R"({"icons": {}})", "no \"glyphs\""},
                                         {R"({"glyphs": {"a": 3}})", "glyph \"a\" is not a list"},
                                         {R"({"glyphs": {"a": [{"circle": [1, 2]}]}})", "wrong number"},
                                         {R"({"glyphs": {"a": [{"polygon": [1, 2, 3, 4, 5]}]}})", "wrong number"},
                                         {R"({"glyphs": {"a": [{"blob": [1]}]}})", "no known kind"},
                                         {R"({"glyphs": {"a": [{"circle": ["x", 2, 3]}]}})", "type"}}) {
    SCOPED_TRACE(c.text);
    try {
      desktop::IconBook::parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// Every glyph a scene or view of the game names is in the game's book.
TEST(IconBook, TheGamesOwnBookHasEveryGlyphItsScreensAsk) {
  const std::filesystem::path root(WOBBLET_RESOURCES_BUILD);
  std::set<std::string> asked;
  // Held in a std::function so that it can call itself. It goes down through objects and arrays
  // alike, so an icon is found however deep it is nested. The object test comes first because
  // asking any other JSON value for a field by name throws.
  std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
    if (j.is_object() && j.value("type", "") == "VectorIcon") asked.insert(j.value("glyph", ""));
    if (j.is_structured())
      for (const auto& item : j) collect(item);
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.path().extension() == ".json") collect(nlohmann::json::parse(std::ifstream(entry.path())));
  // Guards against a search that finds little or nothing, with which the loop below would pass
  // without checking much.
  EXPECT_GE(asked.size(), 15u) << "the menu's tiles, social buttons and settings rows";
  desktop::IconBook book(root / "PW/Icons/Glyphs.json");
  for (const std::string& name : asked) {
    SCOPED_TRACE(name);
    const desktop::SharedMask icon = book.layer(name, 64);
    // Stops the test here, as the next line reads through the pointer.
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->mask.width, 64);
  }
  EXPECT_EQ(book.layer("settings", 0), nullptr);
  EXPECT_EQ(book.layer("no such glyph", 64), nullptr);
}

// The bands round the hole hold every shadow pixel once, and none of the hole.
TEST(SoftShadow, TheBandsRoundAnOpaqueCardHoldTheWholeShadowOnce) {
  const desktop::SoftShadow::Hole hole{30, 25, 100, 60};
  const desktop::AlphaMask whole = desktop::SoftShadow::make(120, 100, 20, 20, hole);
  // Counts how often the pieces cover each pixel of the whole mask.
  std::vector<int> seen(whole.coverage.size(), 0);
  for (const auto& piece : desktop::SoftShadow::cut(whole, hole))
    for (int y = 0; y < piece.mask.height; ++y)
      for (int x = 0; x < piece.mask.width; ++x) {
        // A piece's pixels count from its own corner, so its place is added: pixel (2, 3) of a
        // piece at (5, 7) is (7, 10) in the whole.
        const size_t i = static_cast<size_t>(piece.y + y) * whole.width + (piece.x + x);
        ++seen[i];
        EXPECT_EQ(piece.mask.coverage[static_cast<size_t>(y) * piece.mask.width + x], whole.coverage[i]);
      }
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x) {
      const bool inHole = x >= hole.x && x < hole.x + hole.w && y >= hole.y && y < hole.y + hole.h;
      // A count of 0 outside the hole would be a gap in the shadow, and 2 would darken that pixel
      // twice where pieces overlap. Inside the hole the opaque card covers the ground, so nothing
      // is drawn there.
      ASSERT_EQ(seen[static_cast<size_t>(y) * whole.width + x], inHole ? 0 : 1) << x << "," << y;
    }
  EXPECT_EQ(desktop::SoftShadow::cut(whole, {}).size(), 1u) << "without a hole, the mask whole";
}
