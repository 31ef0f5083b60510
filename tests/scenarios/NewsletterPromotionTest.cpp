// The newsletter promotion at a game start: it opens over the round, and closing it frees
// the round for the next tap.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/TextField.h"
#include "flow/FlowFixture.h"
#include "menu/PWMailSignUpView.h"
#include "state/PWPreferences.h"

namespace {

class NewsletterPromotion : public FlowFixture {
 protected:
  // The launch rules run first, so they cannot overwrite the promotion values stored after them.
  // The counter of 2 meets the marker of 2, which makes the promotion due as the round starts; the
  // first test then expects the counter back at 0.
  void startWithTheNewsletterDue() {
    game::applyLaunchRules(*store);
    store->setText("wobblet_promo_newsletter_action", "on");
    store->setText("wobblet_promo_newsletter_action_marker", "2");
    store->setInt("wobblet_promo_newsletter_action_counter", 2);
    store->setText("wobblet_promo_newsletter_text", "Levels and news, now and then");
    TestLevel level;
    level.bits = 5;
    startWithServices(level);
    frame();
  }
  // Looked up afresh on each call and null once the view is gone, so don't keep the pointer across
  // a frame that may close it.
  engine::SceneObject* signUp() { return session->engine().findWithTag("MailSignUpCanvas").lock(); }
  game::PWTouchManager& touch() { return *session->engine().find<game::PWTouchManager>(); }
};

TEST_F(NewsletterPromotion, OpensAtGameStartIsClosedAndTheNextTapSendsABit) {
  startWithTheNewsletterDue();
  ASSERT_NE(signUp(), nullptr) << "the sign-up opens at the game start";
  EXPECT_TRUE(touch().ShowPromo);
  EXPECT_TRUE(has("app_show_newsletter_promo"));
  EXPECT_EQ(store->getInt("wobblet_promo_newsletter_action_counter"), 0);
  auto* field = session->engine().findWithTag("MailTextField")->getComponent<engine::TextField>();
  EXPECT_TRUE(field->focused()) << "ready for typing";
  bool shown = false;
  for (auto* label : session->engine().findAll<engine::TextLabel>())
    shown = shown || label->text == "Levels and news, now and then";
  EXPECT_TRUE(shown) << "the promotion's text is on the view";

  // The same tap is made twice: here CircC must stay at 0, and after the close it must reach 1,
  // which shows that the open view was what held the bit back.
  tap();
  EXPECT_FLOAT_EQ(round()->CircC, 0.f) << "no bit while the sign-up is open";

  session->engine().findWithTag("MailCloseButton")->getComponent<engine::Button>()->press();
  frame();
  EXPECT_EQ(signUp(), nullptr);
  EXPECT_FALSE(touch().ShowPromo);
  EXPECT_EQ(store->getText("email"), "off");
  EXPECT_FALSE(gm()->GamePaused);
  tap();
  EXPECT_FLOAT_EQ(round()->CircC, 1.f) << "the round goes on";
}

TEST_F(NewsletterPromotion, AMissingSignUpViewNeverBlocksTheRound) {
  // Removed before the session starts, so the promotion comes due with no view to open. ShowPromo
  // must then stay false and the first tap must count.
  std::filesystem::remove(resources.root() / "PW/PWPrefabs/MailSignUpCanvas.json");
  startWithTheNewsletterDue();
  EXPECT_EQ(signUp(), nullptr);
  EXPECT_FALSE(touch().ShowPromo);
  tap();
  EXPECT_FLOAT_EQ(round()->CircC, 1.f);
}

}  // namespace
