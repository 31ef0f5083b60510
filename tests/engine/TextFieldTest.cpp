/*
 * Checks a single-line text field from the outside: touches, typed text and edit keys go in
 * through the engine's input, and a frame runs after each so the field can react before anything
 * is asserted. The fixture builds a canvas holding one field with its label and a placeholder
 * below it, and records each text passed to onValueChanged. Tests about editing focus the field in
 * code, while the first one does it by touch.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/EngineFixture.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextField.h"

namespace {

class TextFieldFixture : public ::testing::Test {
 protected:
  TextFieldFixture() {
    engine::EngineConfig config;
    config.registry = enginetest::testRegistry();
    game = std::make_unique<engine::Engine>(config);
    auto& canvasObject = game->createObject("Canvas");
    canvasObject.addComponent<engine::Canvas>();
    auto& o = game->createObject("Field", &canvasObject);
    auto& rect = o.addComponent<engine::LayoutRect>();
    rect.size = {800.f, 120.f};  // centred: x 140..940, y 900..1020 on a 1080 x 1920 screen
    label = &o.addComponent<engine::TextLabel>();
    field = &o.addComponent<engine::TextField>();
    // Made as a child of the field's object and never handed to the field, which has to find it by
    // itself.
    hint = &game->createObject("Placeholder", &o);
    field->onValueChanged = [this](const std::string& t) { changes.push_back(t); };
    frame();
  }
  void frame() { game->frame(1.f / 60.f); }
  void type(const std::string& s) {
    game->input().typeText(s);
    frame();
  }
  void key(engine::EditKey k) {
    game->input().pressEditKey(k);
    frame();
  }
  // Press and release get a frame each, so the engine sees the finger down before it sees it gone.
  void touchAt(glm::vec2 p) {
    game->input().pressTouch(0, p);
    frame();
    game->input().releaseTouch(0);
    frame();
  }

  std::unique_ptr<engine::Engine> game;
  // These point at things made through `game` and own nothing, so they are good only while it
  // lives.
  engine::TextLabel* label = nullptr;
  engine::TextField* field = nullptr;
  engine::SceneObject* hint = nullptr;
  std::vector<std::string> changes;
};

TEST_F(TextFieldFixture, TypingGoesInOnlyWhileFocusedAndTheHintShowsWhileEmpty) {
  type("ignored");
  EXPECT_EQ(field->text, "");
  EXPECT_TRUE(hint->activeSelf()) << "the hint shows while the field is empty";
  touchAt({540.f, 960.f});
  ASSERT_TRUE(field->focused());
  type("ada");
  type("@example.org");
  EXPECT_EQ(field->text, "ada@example.org");
  // One call for each accepted piece of typing, with the whole text so far. The piece typed
  // without focus left no entry.
  EXPECT_EQ(changes, (std::vector<std::string>{"ada", "ada@example.org"}));
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_EQ(field->displayText(true), "ada@example.org|");
  // y 100 lies outside the field's 900..1020, so this touch takes the focus away.
  touchAt({540.f, 100.f});
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(label->text, "ada@example.org") << "no caret without the focus";
}

TEST_F(TextFieldFixture, TheCaretMovesByWholeCharactersAndEditsWhereItStands) {
  field->activate();
  type("jürgen");
  key(engine::EditKey::Left);
  key(engine::EditKey::Left);
  key(engine::EditKey::Left);
  key(engine::EditKey::Left);  // before "r"
  EXPECT_EQ(field->displayText(true), "jü|rgen");
  key(engine::EditKey::Backspace);  // the two-byte ü goes whole
  EXPECT_EQ(field->text, "jrgen");
  type("ue");
  EXPECT_EQ(field->text, "juergen");
  key(engine::EditKey::Home);
  key(engine::EditKey::Delete);
  EXPECT_EQ(field->text, "uergen");
  key(engine::EditKey::Backspace);  // nothing before the caret
  EXPECT_EQ(field->text, "uergen");
  key(engine::EditKey::End);
  // The caret is compared with size(), so it counts bytes, not characters.
  EXPECT_EQ(field->caret(), field->text.size());
}

TEST_F(TextFieldFixture, PastedTextLosesLineBreaksControlsAndBrokenBytesAndKeepsToTheLimit) {
  field->activate();
  field->characterLimit = 10;
  type("ada@\nex\tam\x01pl\xff" "e.org and more");
  EXPECT_EQ(field->text, "ada@exampl");
  type("x");
  EXPECT_EQ(field->text, "ada@exampl") << "full";
  field->setText("");
  type("ééééééééééé");  // eleven two-byte letters: ten fit, none is cut in half
  EXPECT_EQ(field->text, "éééééééééé");
  // 0xC3 opens a two-byte character, but the text ends before the second byte.
  EXPECT_EQ(engine::singleLineText("a\xc3"), "a") << "a sequence cut short is dropped";
}

TEST_F(TextFieldFixture, EnterSubmitsAndTheHandlersSeeSelectAndDeselect) {
  std::vector<std::string> seen;
  field->onSubmit = [&](const std::string& t) { seen.push_back("submit " + t); };
  field->onSelect = [&] { seen.push_back("select"); };
  field->onDeselect = [&] { seen.push_back("deselect"); };
  field->select();
  type("ada@example.org");
  key(engine::EditKey::Enter);
  field->deselect();
  // The field is no longer selected, so this call must not reach the handler; the list below holds
  // "deselect" once.
  field->deselect();
  EXPECT_EQ(seen, (std::vector<std::string>{"select", "submit ada@example.org", "deselect"}));
}

}  // namespace
