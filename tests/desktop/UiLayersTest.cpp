// The UI's text, icons and shadows are rasterised once into kept layers that each frame's list
// holds instead of copying: an unchanged screen is recorded without rasterising anything, and
// whatever decides a label's pixels (its text, colour, size, the screen's size) shows at once.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "desktop/CanvasDrawer.h"
#include "desktop/DisplayList.h"
#include "desktop/FrameDrawer.h"
#include "desktop/LayerCache.h"
#include "desktop/MaskLayer.h"
#include "desktop/OffscreenSurface.h"
#include "desktop/SdlSystems.h"
#include "engine/render/Renderers.h"
#include "engine/ui/VectorIcon.h"
#include "support/LaunchFixture.h"

namespace {

// Counts pixels whose whole 32-bit value differs inside the area, which is first cut to surface a.
// Surface b must be at least as large, and both must have four bytes to a pixel. Rows are found
// through each surface's own pitch, since a row may be longer than its visible pixels.
int pixelsThatDiffer(SDL_Surface* a, SDL_Surface* b, SDL_Rect area) {
  SDL_Rect whole{0, 0, a->w, a->h};
  SDL_IntersectRect(&area, &whole, &area);
  int different = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
    const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
    for (int x = area.x; x < area.x + area.w; ++x) different += ra[x] != rb[x];
  }
  return different;
}

int pixelsThatDiffer(SDL_Surface* a, SDL_Surface* b) { return pixelsThatDiffer(a, b, {0, 0, a->w, a->h}); }

// Launches the game to its menu and gives the tests two ways to look at it. recordUi() records the
// canvases alone into a list, for counting layers and fingerprints; drawBothWays() paints complete
// frames, for comparing pixels. The canvases and the kept drawer live as long as the test, so
// their layers survive from one frame to the next.
class UiLayers : public testsupport::LaunchFixture {
 protected:
  void SetUp() override {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    ASSERT_TRUE(sdl) << error;
    launchAndComeBackToTheMenu();
    frames(90);  // the menu's fade is over
    resize(360, 640);
  }

  // The engine's screen size and all three surfaces change together, so that layout and targets
  // agree. The surfaces are created anew, which drops the pictures they held. A failed ASSERT here
  // leaves only this function, not the test that called it.
  void resize(int width, int height) {
    std::string error;
    session->engine().screenWidth = width;
    session->engine().screenHeight = height;
    for (auto* s : {&kept, &fresh, &before}) {
      *s = desktop::OffscreenSurface::create(width, height, error);
      ASSERT_TRUE(*s) << error;
    }
  }

  // The frame as the game records it, the UI alone, into `list`.
  void recordUi() {
    // Beginning the list again drops the commands of the previous recording, so counts and
    // fingerprints taken afterwards belong to this frame alone.
    list.begin(kept->width(), kept->height());
    desktop::Rasteriser recorder(kept->surface(), list);
    canvases->draw(recorder, session->engine(), &list);
  }
  // The fingerprints are kept in the order of recording, so comparing two of these lists also
  // catches layers that were swapped.
  std::vector<uint64_t> maskPrints() const {
    std::vector<uint64_t> prints;
    for (const auto& c : list.commands())
      if (c.kind == desktop::DisplayList::Kind::Mask) prints.push_back(c.fingerprint);
    return prints;
  }
  size_t maskCommands() const { return maskPrints().size(); }

  // Finds a label by the text it has now, and only if it is enabled and its object is active in
  // the hierarchy; otherwise null. Callers keep the pointer, since a label whose text they change
  // is no longer found under its old words.
  engine::TextLabel* labelReading(const std::string& text) {
    for (engine::TextLabel* label : session->engine().findAll<engine::TextLabel>())
      if (label->text == text && label->enabled() && label->object().activeInHierarchy()) return label;
    return nullptr;
  }

  // The frame drawn by the drawer that has kept its layers all along, and by one that starts
  // with none: the same picture, or a kept layer is stale.
  void drawBothWays() {
    keptDrawer.draw(kept->surface(), session->engine());
    desktop::FrameDrawer(session->engine().resources().root(), 0).drawDirectly(fresh->surface(), session->engine());
  }

  // Members are destroyed in reverse order, so with SDL declared first the surfaces and drawers
  // below are gone before this hold on it is released.
  std::shared_ptr<desktop::SdlSystems> sdl;
  std::unique_ptr<desktop::OffscreenSurface> kept, fresh, before;
  std::unique_ptr<desktop::CanvasDrawer> canvases = std::make_unique<desktop::CanvasDrawer>(WOBBLET_RESOURCES_BUILD);
  desktop::DisplayList list;
  desktop::FrameDrawer keptDrawer{WOBBLET_RESOURCES_BUILD, 2};
};

// The first recording fills the caches, and the totals taken after it are the baseline. Both
// counters are running totals, so any layer made or label laid out in the five later frames would
// raise them for good.
TEST_F(UiLayers, AnUnchangedMenuIsRecordedAgainWithoutRasterisingOrLayingOutAnything) {
  frame();
  recordUi();
  const size_t made = canvases->layersMade(), laidOut = canvases->labelsLaidOut();
  const std::vector<uint64_t> first = maskPrints();
  ASSERT_GT(made, 20u) << "the menu's words, icons and card shadows";
  ASSERT_GT(first.size(), 40u);
  for (int i = 0; i < 5; ++i) {
    frame();
    recordUi();
    EXPECT_EQ(canvases->layersMade(), made) << "frame " << i;
    EXPECT_EQ(canvases->labelsLaidOut(), laidOut) << "frame " << i;
    // Every mask command must have a held layer behind it; a mask whose pixels were copied into
    // the list would make the two numbers differ.
    EXPECT_EQ(list.layersHeld(), maskCommands()) << "every mask held as a layer, none copied";
    EXPECT_EQ(maskPrints(), first) << "the same layers, known by the same fingerprints";
  }
}

// After each change the long-lived drawer must paint the same picture as a brand-new one, which
// catches a layer kept too long. The second check, against the picture from before the change,
// catches a change that neither drawer shows.
TEST_F(UiLayers, ALabelsPixelsFollowItsTextColourSizeAndTheScreen) {
  engine::TextLabel* label = labelReading("HOW TO PLAY");
  ASSERT_NE(label, nullptr) << "the menu's how-to-play button";
  const engine::SceneObject& object = label->object();
  engine::Image* panel = object.getComponent<engine::Image>();
  // The rounded image may sit on the label's own object or on its parent, so both are tried.
  if (!panel && object.parent()) panel = object.parent()->getComponent<engine::Image>();
  ASSERT_TRUE(panel && panel->cornerRadius > 0.f) << "the button's rounded panel";
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes build on one another and are not undone, apart from the text: the bold case, for
  // instance, already has the new colour and the larger size. Their order is therefore part of the
  // test.
  const std::vector<Change> changes{
      {"text", [&] { label->text = "HOW TO WIN"; }},
      {"text back", [&] { label->text = "HOW TO PLAY"; }},
      {"colour", [&] { label->color = {1.f, 0.2f, 0.1f, 1.f}; }},
      {"size", [&] { label->fontSize *= 1.4f; }},
      {"bold", [&] { label->bold = !label->bold; }},
      {"panel colour", [&] { panel->color = {0.1f, 0.8f, 0.3f, 1.f}; }},
      {"panel corners", [&] { panel->cornerRadius *= 0.5f; }},
      {"an icon added", [&] {
         auto& icon = label->object().addComponent<engine::VectorIcon>();
         icon.glyph = "settings";
         icon.color = {0.f, 0.f, 0.f, 1.f};
       }},
      {"screen size", [&] { resize(540, 960); }},
  };
  frame();
  drawBothWays();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // The kept picture is saved before the change is applied, because drawBothWays() paints over
    // it.
    SDL_BlitSurface(kept->surface(), nullptr, before->surface(), nullptr);
    const bool sameSize = before->width() == kept->width();
    change.apply();
    frame();
    drawBothWays();
    EXPECT_EQ(pixelsThatDiffer(kept->surface(), fresh->surface()), 0) << "kept layers drew a stale picture";
    if (sameSize) {
      const SDL_FRect r = desktop::CanvasDrawer::toTopLeft(engine::screenRectOf(object), kept->height());
      // Leaves four pixels of margin on each side, hence eight on the width and height: a label
      // from 100 to 150 is looked at from 96 to 154. Keeping to this area means that movement
      // elsewhere in the menu cannot pass for the change.
      const SDL_Rect around{static_cast<int>(r.x) - 4, static_cast<int>(r.y) - 4, static_cast<int>(r.w) + 8, static_cast<int>(r.h) + 8};
      EXPECT_GT(pixelsThatDiffer(kept->surface(), before->surface(), around), 30) << "the change does not show";
    }
  }
}

TEST_F(UiLayers, OnlyWhatChangedIsRasterisedAgain) {
  engine::TextLabel* label = labelReading("HOW TO PLAY");
  ASSERT_NE(label, nullptr);
  frame();
  recordUi();
  // Returns how many layers a change cost. The count is read first and the UI recorded last,
  // because layers are made while recording and not when a label is altered.
  auto madeAfter = [&](const std::function<void()>& change) {
    const size_t made = canvases->layersMade();
    change();
    frame();
    recordUi();
    return canvases->layersMade() - made;
  };
  EXPECT_EQ(madeAfter([&] { label->color = {0.f, 0.f, 1.f, 1.f}; }), 0u) << "a colour only tints the kept words";
  EXPECT_EQ(madeAfter([&] { label->text = "HOW TO WIN"; }), 1u) << "one new word";
  EXPECT_EQ(madeAfter([&] { label->text = "HOW TO PLAY"; }), 0u) << "the old words are still kept";
  // A change that does nothing is the control: running and recording a frame costs no layers by
  // itself.
  EXPECT_EQ(madeAfter([] {}), 0u);
}

// A cache of made-up pictures, each an int, to watch what it keeps.
using Numbers = desktop::LayerCache<std::string, int>;

// The value made for a key is the key's length, so a wrong entry would be noticed, and makes
// counts the calls to the maker.
TEST(LayerCache, KeepsWhatIsAskedForAndDropsWhatWasAskedForLongestAgo) {
  Numbers cache(4);
  int makes = 0;
  auto ask = [&](std::string_view key) {
    return *cache.get(key, [&] {
      ++makes;
      return std::make_shared<const int>(static_cast<int>(key.size()));
    });
  };
  for (std::string_view key : {"a", "bb", "ccc", "dddd"}) EXPECT_EQ(ask(key), static_cast<int>(key.size()));
  EXPECT_EQ(ask("a"), 1);  // "a" is now the latest asked
  EXPECT_EQ(makes, 4) << "asked again, nothing is made";
  // Before this the order from longest unasked is "bb", "ccc", "dddd", "a". The fifth key exceeds
  // the bound of four, so "bb" and "ccc" go, and "dddd", "a" and "eeeee" stay.
  ask("eeeee");            // past the bound: down to three, the longest unasked go
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(makes, 5);
  ask("a");
  ask("dddd");
  EXPECT_EQ(makes, 5) << "the latest asked stayed";
  ask("bb");
  EXPECT_EQ(makes, 6) << "the oldest was dropped and made again";
  EXPECT_EQ(cache.made(), 6u);
}

// Ten further keys push through a cache bound to two while the test holds the first value. The
// size may therefore reach three: the bound and the held one.
TEST(LayerCache, NeverDropsWhatSomethingStillHolds) {
  Numbers cache(2);
  const auto held = cache.get(std::string_view("held"), [] { return std::make_shared<const int>(7); });
  for (int i = 0; i < 10; ++i) cache.get(std::to_string(i), [i] { return std::make_shared<const int>(i); });
  EXPECT_LE(cache.size(), 3u);
  size_t made = cache.made();
  // The maker passed here would give -1, so getting 7 proves that it was not called.
  EXPECT_EQ(*cache.get(std::string_view("held"), [] { return std::make_shared<const int>(-1); }), 7);
  EXPECT_EQ(cache.made(), made) << "a held value is still the kept one";
  const auto nothing = cache.get(std::string_view("none"), [] { return std::shared_ptr<const int>(); });
  EXPECT_EQ(nothing, nullptr) << "nothing to show is kept as such";
}

// A small coverage mask with a pattern of its own.
desktop::AlphaMask patterned(int width, int height, int seed) {
  desktop::AlphaMask mask{width, height, std::vector<Uint8>(static_cast<size_t>(width * height))};
  // 37 shares no factor with 256, so up to 256 pixels in a row all differ in coverage, and a
  // shifted or swapped pixel shows. The seed moves the whole pattern: with seed 3, pixel 7 is 262
  // % 256 = 6.
  for (size_t i = 0; i < mask.coverage.size(); ++i) mask.coverage[i] = static_cast<Uint8>((i * 37 + static_cast<size_t>(seed)) % 256);
  return mask;
}

TEST(DisplayListLayers, ALayerIsHeldKnownByItsNumberAndPaintsAsTheMaskWould) {
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  ASSERT_TRUE(sdl) << error;
  auto listed = desktop::OffscreenSurface::create(64, 48, error), direct = desktop::OffscreenSurface::create(64, 48, error);
  ASSERT_TRUE(listed && direct) << error;
  const desktop::SharedMask layer = desktop::MaskLayer::make(patterned(20, 10, 3));
  const desktop::SharedMask twin = desktop::MaskLayer::make(patterned(20, 10, 3));
  ASSERT_NE(layer->id, twin->id) << "every layer made has its own number";
  const SDL_Color ink{200, 40, 90, 220};

  desktop::DisplayList list;
  // Records one layer in a list begun afresh and returns its fingerprint, or 0 if that did not
  // give exactly one command. Only the layer, its place and its colour vary between calls.
  auto printOf = [&](const desktop::SharedMask& l, int x, int y, SDL_Color c) {
    list.begin(64, 48);
    list.layer({0, 0, 64, 48}, l, x, y, c);
    return list.commands().size() == 1 ? list.commands()[0].fingerprint : 0;
  };
  const uint64_t print = printOf(layer, 5, 7, ink);
  EXPECT_EQ(printOf(layer, 5, 7, ink), print);
  EXPECT_NE(printOf(twin, 5, 7, ink), print) << "a new layer is new pixels to the tiles";
  EXPECT_NE(printOf(layer, 6, 7, ink), print);
  EXPECT_NE(printOf(layer, 5, 7, {200, 40, 91, 220}), print);

  // Painted from the list, over part of the edge, as blending the mask straight away.
  for (auto* s : {listed.get(), direct.get()}) SDL_FillRect(s->surface(), nullptr, 0xFF336699u);
  list.begin(64, 48);
  {
    desktop::Rasteriser recorder(listed->surface(), list);
    // At 50, 40 a mask of 20 by 10 hangs over the right and bottom edges of the 64 by 48 surface,
    // so only 14 columns and 8 rows of it can show.
    desktop::blendLayer(recorder, &list, layer, 50, 40, ink);
  }
  EXPECT_EQ(list.layersHeld(), 1u);
  // The two owners are this test's own pointer and the list.
  EXPECT_EQ(layer.use_count(), 2) << "held by the list, not copied";
  {
    desktop::Rasteriser painter(listed->surface());
    // The recorded commands are replayed by a rasteriser without a list, which paints; the other
    // surface gets the same layer with no list at all.
    for (const auto& c : list.commands()) list.replay(c, painter);
    desktop::Rasteriser straight(direct->surface());
    desktop::blendLayer(straight, nullptr, layer, 50, 40, ink);
  }
  EXPECT_EQ(pixelsThatDiffer(listed->surface(), direct->surface()), 0);
  // Equal pictures could both be blank, so one pixel is checked. It is column 5, row 4 of the
  // mask, index 85, with coverage (85 * 37 + 3) % 256 = 76, enough for the ink's red of 200 to
  // lift the background's 0x33.
  EXPECT_NE(listed->pixel(55, 44).r, 0x33) << "the layer was painted";
  list.begin(0, 0);
  EXPECT_EQ(layer.use_count(), 1) << "a new frame lets go of the last one's layers";
}

}  // namespace
