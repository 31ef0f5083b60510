/*
 * Checks the texts, colour and pulses that the label components and the result card produce from
 * stored values. Each test fills the in-memory store, builds the scene objects by hand and runs
 * frames, after which it reads the text labels back. The store must be filled before the frame in
 * which a new component first runs, because that is when its text is written.
 */
#include <gtest/gtest.h>

#include "session/GameSession.h"
#include "state/PWConfig.h"
#include "engine/render/Renderers.h"
#include "engine/store/Store.h"
#include "engine/ui/Layout.h"
#include "flow/Labels.h"
#include "platform/Haptics.h"

namespace {

class Labels : public ::testing::Test {
 protected:
  // options() reads store and haptics while session is being built, and members are initialised in
  // the order of their declaration. Both must therefore stay declared above session.
  Labels() : session(options()) {}
  game::SessionOptions options() {
    game::SessionOptions o;
    o.store = store;
    o.haptics = haptics;
    return o;
  }
  // Puts an L beside a text label on a new object and returns the label, still unwritten until the
  // next frame.
  template <class L>
  engine::TextLabel& labelled() {
    auto& o = session.engine().createObject("Label");
    auto& text = o.addComponent<engine::TextLabel>();
    o.addComponent<L>();
    return text;
  }
  std::shared_ptr<engine::Store> store = engine::Store::inMemory();
  std::shared_ptr<platform::RecordingHaptics> haptics = std::make_shared<platform::RecordingHaptics>();
  game::GameSession session;
};

}  // namespace

TEST_F(Labels, WriteTheirTextsOnceAtStart) {
  store->setInt("score", 1);
  store->setText("rate_text", "Rate us!");
  store->setText("share_text", "Tell a friend");
  store->setText("wobblet_promo_newsletter_text", "Join");
  struct Case {
    engine::TextLabel* label;
    const char* text;
  };
  // The stored score is 1, so labels for the current or last round show 1 and those for the next
  // show 2. SetBestScore belongs to the second group despite its name.
  const std::vector<Case> cases = {
      {&labelled<game::SetThisLevelText>(), "LEVEL 1"},
      {&labelled<game::SetNextLevelText>(), "GOAT TO\nLEVEL 2"},
      {&labelled<game::SetBestScore>(), "NEXT ROUND: 2"},
      {&labelled<game::SetLevelEnd>(), "LAST ROUND: 1"},
      {&labelled<game::RoundL>(), "sort level 1"},
      {&labelled<game::SetTitle>(), "Wobblet"},
      {&labelled<game::SetTitleEnd>(), "Wobblet"},
      {&labelled<game::SetRateText>(), "Rate us!"},
      {&labelled<game::SetShareText>(), "Tell a friend"},
      {&labelled<game::SetMailText>(), "Join"},
      {&labelled<game::SetLevel>(), "Level 0"},  // no level manager in this scene
  };
  session.frame(1.f / 60.f);
  for (const Case& c : cases) EXPECT_EQ(c.label->text, c.text);
}

TEST_F(Labels, BestScoreIsEmptyBeforeTheFirstLevelAndTitlesBreakAtSpaces) {
  struct Case {
    int32_t score;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{1, "BEST: 1"}, {12, "BEST: 12"}, {0, ""}}) {
    store->setInt("score", c.score);
    // Each row gets a new object, since a label that has already started would keep the text of an
    // earlier score.
    auto& o = session.engine().createObject("Best");
    auto& text = o.addComponent<engine::TextLabel>();
    o.addComponent<game::BestScore>().label = text.ref<engine::TextLabel>();
    session.frame(1.f / 60.f);
    EXPECT_EQ(text.text, c.text);
  }
  // Every space becomes a line break, so two spaces give three lines.
  EXPECT_EQ(game::titleText("Wob blet game"), "Wob\nblet\ngame");
}

TEST_F(Labels, TheBestAndLastCardTurnsPurpleOnlyAfterAPass) {
  session.frame(1.f / 60.f);  // the launch rules clear the last result first
  struct Case {
    const char* format;
    const char* result;
    const char* caption;
    const char* value;
    bool purple;
  };
  // The format decides the caption: "Levels" replaces it, while "Arcade" leaves the text set
  // below. The result alone decides the colour, so a pass turns the card purple in both formats.
  for (const Case& c : std::vector<Case>{{"Levels", "pass", "LEVEL", "7", true},
                                         {"Levels", "fail", "LEVEL", "7", false},
                                         {"Levels", "", "LEVEL", "7", false},
                                         {"Arcade", "pass", "caption", "7", true}}) {
    SCOPED_TRACE(testing::Message() << c.format << "/" << c.result);
    store->setInt("score", 7);
    store->setText("lastscore", "7");
    store->setText("lastlevelresult", c.result);
    store->setText("vibration", "on");
    session.servicesObject().getComponent<game::PWConfig>()->gameFormat = c.format;
    auto& e = session.engine();
    auto& card = e.createObject("Card");
    card.addComponent<engine::Image>().color = {0.5f, 0.5f, 0.5f, 1.f};
    auto& icon = e.createObject("Icon", &card);
    icon.addComponent<engine::Image>();
    auto& caption = e.createObject("Caption", &card).addComponent<engine::TextLabel>();
    caption.text = "caption";
    auto& value = e.createObject("Value", &card).addComponent<engine::TextLabel>();
    auto& view = card.addComponent<game::PWBestLastView>();
    view.cardView = card.ref();
    view.bestScoreIcon = icon.ref();
    view.bestScoreLabel = caption.ref<engine::TextLabel>();
    view.bestScoreValue = value.ref<engine::TextLabel>();
    // The recorder is shared by all rows, so pulses from an earlier pass must not count towards
    // this one.
    haptics->played.clear();
    e.frame(1.f / 60.f);
    // These 120 frames are 2 s of play, enough for the whole pattern of thirty pulses to end
    // within its own row.
    for (int i = 0; i < 120; ++i) e.frame(1.f / 60.f);
    EXPECT_EQ(caption.text, c.caption);
    EXPECT_EQ(value.text, c.value);
    const glm::vec4 purple{226.f / 255.f, 0.f, 1.f, 1.f};
    EXPECT_EQ(card.getComponent<engine::Image>()->color == purple, c.purple);
    EXPECT_EQ(haptics->played.size(), c.purple ? 30u : 0u) << "thirty heavy pulses after a pass";
  }
}
