/*
 * Checks two promotion pieces inside a started level: a label that shows the stored message only
 * when it may, and the close action of the promotion view. The first reads its text and the score
 * from the store, so both are set before the component is added. The second works through the
 * touch manager's ShowPromo flag.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderers.h"
#include "engine/store/Store.h"
#include "round/PWTouchManager.h"
#include "round/RoundFixture.h"
#include "menu/ClosePromoGame.h"
#include "menu/PromoMessageA.h"

namespace {

class PromotionViews : public RoundFixture {
 protected:
  void SetUp() override {
    TestLevel level;
    startLevel(level);
  }
};

}  // namespace

TEST_F(PromotionViews, TheMessageShowsOnlyAfterTheFirstPassAndUnlessHidden) {
  struct Case {
    const char* stored;
    int32_t score;
    const char* shown;
  };
  // The score decides at the boundary: the same message stays hidden at 1 and appears at 2, while
  // "do_not_show" hides it even at 5.
  for (const Case& c : std::vector<Case>{{"do_not_show", 5, ""},
                                         {"New levels every week!", 1, ""},
                                         {"New levels every week!", 2, "New levels every week!"},
                                         {"", 3, ""}}) {
    SCOPED_TRACE(testing::Message() << c.stored << " at " << c.score);
    store->setText("PromoMessageA", c.stored);
    store->setInt("score", c.score);
    auto& o = session->engine().createObject("Promo");
    auto& text = o.addComponent<engine::TextLabel>();
    // Starting from a visible text proves that the component clears the label, not just that it
    // leaves an empty one alone.
    text.text = "placeholder";
    o.addComponent<game::PromoMessageA>();
    frame();
    EXPECT_EQ(text.text, c.shown);
  }
}

TEST_F(PromotionViews, ClosingAPromotionLetsTapsStartRoundsAgain) {
  auto* touch = session->engine().find<game::PWTouchManager>().lock();
  auto& view = session->engine().createObject("PromoGame");
  touch->ShowPromo = true;
  auto& close = session->engine().createObject("Close").addComponent<game::ClosePromoGame>();
  close.PromoGameObj = view.ref();
  // Leaves only the pulse of the close itself to compare.
  haptics->played.clear();
  close.ClosePromoGameView();
  EXPECT_FALSE(touch->ShowPromo);
  EXPECT_FALSE(view.activeSelf());
  EXPECT_EQ(haptics->played, std::vector<platform::HapticKind>{platform::HapticKind::Light});
}
