/*
 * Follows a share from the button in the game scene to the platform's sheet and back. The press
 * pauses the game and asks for a capture, the next frame shows the canvas and opens the sheet, and
 * the sheet's answer, once released, resumes the game a frame later. The text is put together from
 * the share component's wording, the stored score and the platform's store link. A separate test
 * moves the edges of a layout rectangle and needs no session.
 */
#include "engine/render/Texture.h"
#include "engine/ui/Layout.h"
#include "services/PWScreenshot.h"
#include "services/ServicesFixture.h"
#include "state/PWEnvironment.h"

namespace {

class Sharing : public ServicesFixture {
 protected:
  // Holding the answer back until release() gives a test frames in which the sheet is still open.
  void SetUp() override { sheet->hold = true; }
  // The game scene's share control: the camera's capture, then the game manager's share.
  void pressShare() {
    auto* button = named("ShareButton")->getComponent<engine::Button>();
    button->press();
  }
  // Looked up afresh on each call, because a share creates the canvas and its end removes it; null
  // means that no canvas is up.
  engine::SceneObject* canvas() { return tagged("PWShareCanvas"); }
  engine::Image& imageOf(const char* child) { return *named(*canvas(), child)->getComponent<engine::Image>(); }
};

TEST_F(Sharing, FromTheGameSceneTheCanvasShowsTheCaptureAndTheResultResumesTheGame) {
  start();
  // The level in the share text is read from the stored score when sharing, not from the round
  // that start() began, hence "L5" below.
  store->setInt("score", 5);
  pressShare();
  EXPECT_TRUE(gameManager().GamePaused);
  EXPECT_FLOAT_EQ(engine().time().timeScale, 0.f);
  EXPECT_TRUE(sheet->shares.empty()) << "the share waits for the capture at the end of the frame";
  frame();
  ASSERT_EQ(camera->requests.size(), 1u);
  EXPECT_EQ(camera->requests[0], named("Main Camera")->id());
  ASSERT_TRUE(canvas());
  auto* share = component<game::PWShareApp>();
  ASSERT_TRUE(share->target);
  // The size is that of the session's screen, set in the fixture's start(). The canvas and the
  // shared file both take their picture from this one capture.
  EXPECT_EQ(share->target->width, 540);
  EXPECT_EQ(share->target->height, 960);
  EXPECT_EQ(imageOf("ShareImage").texture, share->target);
  EXPECT_TRUE(named(*canvas(), "ShareImageBack")->activeSelf());
  ASSERT_EQ(sheet->shares.size(), 1u);
  EXPECT_EQ(sheet->shares[0].text, "Wobblet. I'm on L5 " + androidLink());
  EXPECT_EQ(sheet->shares[0].subject, "Wobblet by Pellwick Studios");
  EXPECT_EQ(sheet->shares[0].imageName, "Image.png");
  EXPECT_EQ(sheet->shares[0].png, share->targetPng);

  frames(3);
  EXPECT_TRUE(gameManager().GamePaused) << "the game waits for the sheet";
  sheet->release();
  EXPECT_TRUE(gameManager().GamePaused) << "the answer is handled on the main thread, in the next frame";
  frame();
  EXPECT_FALSE(gameManager().GamePaused);
  EXPECT_FLOAT_EQ(engine().time().timeScale, 1.f);
  // The canvas gets one more frame to go after the game has resumed.
  frame();
  EXPECT_FALSE(canvas());

  // The scene's capture has retired: a second share reuses the last picture.
  pressShare();
  frame();
  EXPECT_EQ(camera->requests.size(), 1u);
  ASSERT_EQ(sheet->shares.size(), 2u);
  EXPECT_EQ(sheet->shares[1].text, sheet->shares[0].text);
  EXPECT_EQ(sheet->shares[1].png, sheet->shares[0].png);
}

TEST_F(Sharing, WithoutACaptureTheCanvasHidesItsFrameAndTheShareCarriesNoFile) {
  start();
  // Calling the component directly passes by the button and with it the camera's capture, so there
  // is no picture to share.
  component<game::PWShareApp>()->ShareThisApp();
  ASSERT_TRUE(canvas());
  EXPECT_FALSE(named(*canvas(), "ShareImageBack")->activeSelf());
  // The picture is made invisible by an alpha of 0, whereas its frame is switched off as an
  // object.
  EXPECT_EQ(imageOf("ShareImage").color, glm::vec4(1.f, 1.f, 1.f, 0.f));
  ASSERT_EQ(sheet->shares.size(), 1u);
  EXPECT_TRUE(sheet->shares[0].png.empty());
  EXPECT_TRUE(sheet->shares[0].imageName.empty());
}

TEST_F(Sharing, TheTextNamesTheLevelAndThePlatformsStoreLink) {
  struct Case {
    platform::Platform platform;
    std::string shareText;
    int level;
    std::string expected;  // {link} stands for the platform's store link
  };
  // The first row shows that an empty share text falls back to "Wobblet."; the last one that a
  // platform without a store link still leaves the space after the level.
  const std::vector<Case> cases = {
      {platform::Platform::Android, "", 12, "Wobblet. I'm on L12 {android}"},
      {platform::Platform::Android, "Wobblet.", 5, "Wobblet. I'm on L5 {android}"},
      {platform::Platform::IOS, "Spin it!", 3, "Spin it! I'm on L3 {ios}"},
      {platform::Platform::Other, "Wobblet.", 7, "Wobblet. I'm on L7 "},
  };
  for (const Case& c : cases) {
    platform = c.platform;
    // The recorder outlives the sessions, so its list is emptied for the count of one below to
    // hold in every case.
    sheet->shares.clear();
    start();
    auto* share = component<game::PWShareApp>();
    share->shareText = c.shareText;
    store->setInt("score", c.level);
    share->ShareThisApp();
    auto* config = component<game::PWConfig>();
    std::string expected = c.expected;
    // The link is taken from the running session's config, so the table holds no address. The 9
    // and the 5 are the lengths of the two placeholders.
    if (auto at = expected.find("{android}"); at != std::string::npos) expected.replace(at, 9, config->shareAndroidURL);
    if (auto at = expected.find("{ios}"); at != std::string::npos) expected.replace(at, 5, config->shareiOSURL);
    ASSERT_EQ(sheet->shares.size(), 1u);
    EXPECT_EQ(sheet->shares[0].text, expected);
  }
}

TEST_F(Sharing, InTheEditorTheCanvasShowsButNoSheetOpens) {
  platform = platform::Platform::Editor;
  start();
  session->servicesObject().addComponent<game::PWEnvironment>();
  // The environment component answers its platform questions only once it has started, which takes
  // this frame; before that the editor would not be recognised.
  frame();
  component<game::PWShareApp>()->ShareThisApp();
  EXPECT_TRUE(canvas());
  EXPECT_TRUE(sheet->shares.empty());
}

TEST_F(Sharing, AtTheEndScreenOnlyTheCloseControlResumes) {
  start();
  pressShare();
  frame();
  // The end screen is marked after the sheet has opened but before its answer, so that the answer
  // arrives there.
  gameManager().EndScreen = true;
  gameManager().GamePaused = true;
  sheet->release();
  frame();
  EXPECT_TRUE(gameManager().GamePaused) << "the result does not resume at the end screen";

  pressShare();  // a new share, closed by its control this time
  frame();
  ASSERT_TRUE(canvas());
  // Sets the pause by hand, so the resume below is the button's doing. It takes effect within
  // press(), while the canvas is checked a frame later.
  gameManager().GamePaused = true;
  named(*canvas(), "CloseButton")->getComponent<engine::Button>()->press();
  EXPECT_FALSE(gameManager().GamePaused);
  frame();
  EXPECT_FALSE(canvas()) << "the close control takes the canvas away";
}

TEST(RectInsets, EachEdgeMovesAloneAndTheOthersStay) {
  engine::LayoutRect rt;
  rt.anchorMin = {0.f, 0.f};
  rt.anchorMax = {1.f, 1.f};
  rt.pivot = {0.5f, 0.5f};
  rt.size = {-40.f, -60.f};  // 20 in from left and right, 30 from top and bottom
  rt.anchoredPosition = {0.f, 0.f};
  // The left edge lies at 0 - (-40 * 0.5) = 20. Moving it to 50 takes 30 off the width, giving
  // -70, and shifts the position by 30 * 0.5 = 15; the right edge stays at 15 + (-70 * 0.5) = -20.
  game::RectInsets::SetLeft(rt, 50.f);
  EXPECT_EQ(rt.size, glm::vec2(-70.f, -60.f));
  EXPECT_EQ(rt.anchoredPosition, glm::vec2(15.f, 0.f));
  // Insets of 10 and 70 make the height -80 and the vertical position 30. SetRight then repeats
  // the inset of 20 already there and must change nothing.
  game::RectInsets::SetTop(rt, 10.f);
  game::RectInsets::SetBottom(rt, 70.f);
  game::RectInsets::SetRight(rt, 20.f);
  // Corners relative to their anchors: lower-left (50, 70), upper-right (-20, -10).
  EXPECT_EQ(rt.anchoredPosition - rt.size * rt.pivot, glm::vec2(50.f, 70.f));
  EXPECT_EQ(rt.anchoredPosition + rt.size * (glm::vec2(1.f) - rt.pivot), glm::vec2(-20.f, -10.f));
}

}  // namespace
